# rztool.exe under Wine: each subcommand that needs no log4cxx runs and
# prints what it found. The suite of tools/ wraps its refusal tests in sh,
# which runs a program directly rather than through the emulator, so the
# Windows build runs these instead.
add_test(NAME rztool.Windows.Result COMMAND rztool result 259)
set_tests_properties(rztool.Windows.Result PROPERTIES
  PASS_REGULAR_EXPRESSION "reported 0xFFFF[^\n]*\nname     Pending")
add_test(NAME rztool.Windows.Split COMMAND rztool split a,b,c ,)
set_tests_properties(rztool.Windows.Split PROPERTIES
  PASS_REGULAR_EXPRESSION "3 token\\(s\\)\n\\[0\\] \"a\"\n\\[1\\] \"b\"\n\\[2\\] \"c\"")
add_test(NAME rztool.Windows.Env COMMAND rztool env "<$(RZTEST_WINE)>")
set_tests_properties(rztool.Windows.Env PROPERTIES
  ENVIRONMENT "RZTEST_WINE=C:\\x" PASS_REGULAR_EXPRESSION "<C:/x>")
add_test(NAME rztool.Windows.Os COMMAND rztool os)
set_tests_properties(rztool.Windows.Os PROPERTIES
  PASS_REGULAR_EXPRESSION "version    Windows [^\n]+\nWOW64      no\npage size  [1-9]")
# The file and path subcommands.
add_test(NAME rztool.Windows.Guid COMMAND rztool guid 0123abcd-4567-89AB-cdef-0123456789ab)
set_tests_properties(rztool.Windows.Guid PROPERTIES PASS_REGULAR_EXPRESSION "^valid GUID\r?\n$")
add_test(NAME rztool.Windows.PathOfAnUnknownFolder COMMAND rztool path 1 sub app.txt)
set_tests_properties(rztool.Windows.PathOfAnUnknownFolder PROPERTIES
  PASS_REGULAR_EXPRESSION "^app.txt\r?\n$")
add_test(NAME rztool.Windows.PathOfAppData COMMAND rztool path 0x1A)
set_tests_properties(rztool.Windows.PathOfAppData PROPERTIES
  PASS_REGULAR_EXPRESSION "^C:\\\\users\\\\[^\n]+\r?\n$")
add_test(NAME rztool.Windows.Ls COMMAND rztool ls C:\\windows ini)
set_tests_properties(rztool.Windows.Ls PROPERTIES PASS_REGULAR_EXPRESSION "(^|\n)win.ini\r?\n")

# md5 and lfsr: a pattern written, checked, and digested as md5sum would
# (the digest is that of the 100000-byte pattern from start 0x5A).
set(_rz_wine_data ${CMAKE_CURRENT_BINARY_DIR}/rztool-data)
file(MAKE_DIRECTORY ${_rz_wine_data})
add_test(NAME rztool.Windows.LfsrGenerate COMMAND rztool lfsr generate 100000 0x5A pattern
  WORKING_DIRECTORY ${_rz_wine_data})
set_tests_properties(rztool.Windows.LfsrGenerate PROPERTIES FIXTURES_SETUP rztool_wine_pattern)
add_test(NAME rztool.Windows.LfsrValidate COMMAND rztool lfsr validate pattern
  WORKING_DIRECTORY ${_rz_wine_data})
add_test(NAME rztool.Windows.Md5 COMMAND rztool md5 pattern WORKING_DIRECTORY ${_rz_wine_data})
set_tests_properties(rztool.Windows.LfsrValidate rztool.Windows.Md5 PROPERTIES
  FIXTURES_REQUIRED rztool_wine_pattern)
set_tests_properties(rztool.Windows.LfsrValidate PROPERTIES
  PASS_REGULAR_EXPRESSION "pattern: a pattern of 100000 bytes, start 0x5A")
set_tests_properties(rztool.Windows.Md5 PROPERTIES
  PASS_REGULAR_EXPRESSION "^03c83dff78e2f4e6b427c9282a37c2c7  pattern\r?\n$")

# Help for one command, both ways, on standard output.
add_test(NAME rztool.Windows.HelpOfACommand COMMAND rztool help lfsr)
add_test(NAME rztool.Windows.OptionHelp COMMAND rztool lfsr --help)
set_tests_properties(rztool.Windows.HelpOfACommand rztool.Windows.OptionHelp PROPERTIES
  PASS_REGULAR_EXPRESSION "^usage: rztool lfsr generate SIZE START OUT\\|validate FILE\r?\n")

# doctor's findings and rztool log in fresh processes, against the build's
# own log4cxx.dll: the doubles that stand in for it otherwise have no
# judgement of their own to ask.
if(TARGET rz_log4cxx_binding)
  rz_add_suite(doctor_tests ROLLING_LOG SOURCES ${CMAKE_CURRENT_LIST_DIR}/DoctorTest.cpp)
  target_compile_definitions(doctor_tests PRIVATE RZ_TOOL="$<TARGET_FILE:rztool>")
  add_dependencies(doctor_tests rztool)
endif()
