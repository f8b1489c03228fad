# The OS query suites on Windows: the portable logic as on Linux, the
# registry policy keys, and the platform's own answers, some of them in
# fresh processes with and without an application manifest.
enable_language(RC)
add_executable(os_scenario OsScenario.cpp)
target_link_libraries(os_scenario PRIVATE ReZididAzi rz_warnings)
add_executable(os_scenario_declared OsScenario.cpp Windows10Manifest.rc)
target_link_libraries(os_scenario_declared PRIVATE ReZididAzi rz_warnings)

rz_add_suite(os_tests
  SOURCES DriverPolicyWalkTest.cpp OsInformationWindowsTest.cpp PolicyKeysTest.cpp
    ProcessWindowsTest.cpp VersionNameTest.cpp WindowsVersionTestsTest.cpp Wow64Test.cpp
    OsVersionScenarioTest.cpp
  LIBS rz_os_queries version)
rz_add_suite(os_log_tests SOURCES OsLogWindowsTest.cpp LIBS rz_os_queries)
rz_add_suite(os_concurrency_tests SOURCES OsConcurrencyTest.cpp LABELS concurrency)

target_compile_definitions(os_tests PRIVATE
  OS_SCENARIO="$<TARGET_FILE:os_scenario>"
  OS_SCENARIO_DECLARED="$<TARGET_FILE:os_scenario_declared>")
add_dependencies(os_tests os_scenario os_scenario_declared)
