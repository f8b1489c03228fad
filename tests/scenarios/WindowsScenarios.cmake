# Fresh-process scenarios on Windows: programs started with CreateProcessW
# from temporary folders laid out as each test needs.

# Logger: the start with log4cxx absent, a file that is no DLL at the fixed
# place, and the binding's load path through the test doubles.
add_executable(logger_scenario LoggerScenarioWindows.cpp)
target_link_libraries(logger_scenario PRIVATE ReZididAzi rz_warnings)
rz_add_suite(logger_scenario_tests SOURCES LoggerScenarioWindowsTest.cpp)
# The doubles' folder by a generator expression: the scenarios are read
# before tests/log/double defines it.
target_compile_definitions(logger_scenario_tests PRIVATE
  RZ_LIBRARY_FILE="$<TARGET_FILE:ReZididAzi>"
  RZ_SCENARIO_PROGRAM="$<TARGET_FILE:logger_scenario>"
  RZ_SCENARIO_DIR="$<TARGET_FILE_DIR:logging_plugin>"
  RZ_DOUBLES_DIR="$<TARGET_FILE_DIR:rz_binding_double>")
add_dependencies(logger_scenario_tests logger_scenario logging_plugin exit_logger
  unload_scenario unload_probe
  rz_log4cxx_double rz_binding_double rz_log4cxx_split_double rz_other_dll)
# The build's own log4cxx.dll and binding, when it has them.
get_property(_rz_log4cxx_file GLOBAL PROPERTY REZIDIDAZI_LOG4CXX_FILE)
if(TARGET rz_log4cxx_binding)
  target_compile_definitions(logger_scenario_tests PRIVATE
    RZ_BUILT_LOG4CXX="${_rz_log4cxx_file}"
    RZ_BUILT_BINDING="$<TARGET_FILE:rz_log4cxx_binding>")
endif()
# A plug-in DLL whose static initialiser constructs a Logger, and an SDK DLL
# that logs from a static destructor, both beside the scenario program.
add_library(logging_plugin SHARED LoggingPluginWindows.cpp)
add_library(exit_logger SHARED ExitLoggerWindows.cpp)
# The library freed with a DLL that uses it, by a program that does not
# import it.
add_library(unload_probe SHARED UnloadProbeWindows.cpp)
add_executable(unload_scenario UnloadScenarioWindows.cpp)
target_link_libraries(unload_scenario PRIVATE rz_warnings)
foreach(dll logging_plugin exit_logger unload_probe)
  target_link_libraries(${dll} PRIVATE ReZididAzi rz_warnings)
  set_target_properties(${dll} PROPERTIES PREFIX "")
endforeach()
