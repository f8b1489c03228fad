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
