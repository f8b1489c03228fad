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
  RZ_DOUBLES_DIR="$<TARGET_FILE_DIR:rz_binding_double>")
add_dependencies(logger_scenario_tests logger_scenario rz_log4cxx_double rz_binding_double
  rz_other_dll)
