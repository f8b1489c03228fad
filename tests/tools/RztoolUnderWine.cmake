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

# doctor and log through the build's own log4cxx.dll at the build tree's
# fixed place, with the sample configuration (Wine sees the build machine's
# files on drive Z:).
if(TARGET rz_log4cxx_binding)
  string(REPLACE "/" "\\" _rz_wine_sample "Z:${PROJECT_SOURCE_DIR}/src/log/sample.logcfg")
  string(REPLACE "/" "\\" _rz_wine_log_dir "Z:${_rz_wine_data}")
  set(_rz_wine_logging "QV_LOG_CONFIG=${_rz_wine_sample};RZ_LOG_DIR=${_rz_wine_log_dir}")
  add_test(NAME rztool.Windows.DoctorWithLog4cxx COMMAND rztool doctor)
  set_tests_properties(rztool.Windows.DoctorWithLog4cxx PROPERTIES
    ENVIRONMENT "${_rz_wine_logging}"
    PASS_REGULAR_EXPRESSION
      "  loaded +yes\r?\n[^\n]*\n  bound +yes.*root logger +level INFO, 2 appender.*verdict +ok")
  add_test(NAME rztool.Windows.LogWithLog4cxx
    COMMAND rztool log Kamera.Unit WARN "a record through log4cxx.dll")
  set_tests_properties(rztool.Windows.LogWithLog4cxx PROPERTIES
    ENVIRONMENT "${_rz_wine_logging}"
    PASS_REGULAR_EXPRESSION "WARN  \\[Kamera.Unit\\] a record through log4cxx.dll")
endif()

# Words, names and standard streams as Windows gives them. The words come
# from the wide command line as UTF-8 (Wine reads the Linux words in the
# locale's encoding, hence C.UTF-8); the narrow one would pass the ANSI code
# page, where 日本 is "??".
add_test(NAME rztool.Windows.WordsReachTheLibraryAsUtf8 COMMAND rztool split "é,日本" ,)
set_tests_properties(rztool.Windows.WordsReachTheLibraryAsUtf8 PROPERTIES ENVIRONMENT LC_ALL=C.UTF-8
  PASS_REGULAR_EXPRESSION "\\[0\\] \"é\"\r?\n\\[1\\] \"日本\"\r?\n$")

# rz_rztool_wine_script(NAME SCRIPT): SCRIPT in sh, where rz runs rztool.exe
# under Wine; the test passes when the script prints its last word alone.
function(rz_rztool_wine_script name word script)
  add_test(NAME rztool.Windows.${name}
    COMMAND sh -c "rz() { ${_rz_emulator} \"$0\" \"$@\"; }\n${script}" $<TARGET_FILE:rztool>)
  set_tests_properties(rztool.Windows.${name} PROPERTIES ENVIRONMENT LC_ALL=C.UTF-8
    PASS_REGULAR_EXPRESSION "(^|\n)${word}\n$")
endfunction()

rz_rztool_wine_script(NamesOutsideTheAnsiCodePage listed [[
d=$(mktemp -d) && trap 'rm -rf "$d"' EXIT && cd "$d" && printf data > 日本.txt || exit 1
rz copy 日本.txt Ωmega.txt | tr -d '\r' | grep -qx OK && cmp 日本.txt Ωmega.txt || exit 1
[ "$(rz ls . .txt | tr -d '\r' | sort | tr '\n' ' ')" = "Ωmega.txt 日本.txt " ] && echo listed]])

# Standard input and an OUT of "-" pass bytes unchanged: CR LF stays, 0x1A
# ends nothing.
rz_rztool_wine_script(StandardStreamsAreBinary binary [[
d=$(mktemp -d) && trap 'rm -rf "$d"' EXIT && cd "$d" || exit 1
printf 'a\r\nb\032c' | rz md5 | tr -d '\r' > ours && printf 'a\r\nb\032c' | md5sum > theirs &&
cmp ours theirs || exit 1
rz lfsr generate 100000 0x5A pattern && rz lfsr generate 100000 0x5A - > piped &&
cmp pattern piped || exit 1
rz md5 - < pattern | tr -d '\r' | grep -qx '03c83dff78e2f4e6b427c9282a37c2c7  -' || exit 1
rz lfsr validate - < pattern | tr -d '\r' |
  grep -qx -- '-: a pattern of 100000 bytes, start 0x5A' && echo binary]])

# bf: an OUT that is IN in another letter case or spelling is refused before
# the prompt; the prompt goes to standard error, never to standard output.
rz_rztool_wine_script(BfOutThatIsInAndThePrompt apart [[
d=$(mktemp -d) && trap 'rm -rf "$d"' EXIT && cd "$d" && printf 12345678 > in && cp in kept || exit 1
for out in IN '.\in'; do
  echo pw | rz bf encrypt in "$out" 2> err
  rc=$?
  if [ $rc -ne 1 ] || ! grep -q "is in itself" err || grep -q password err || ! cmp -s in kept
  then echo "OUT $out: exit $rc"; exit 1; fi
done
echo secret | rz bf encrypt in sealed > out 2> err && [ ! -s out ] &&
  grep -q 'Enter your password: ' err && echo apart]])

# Standard output that is IN is refused as an OUT of "-": appended to, IN
# grew until the disk was full.
rz_rztool_wine_script(BfStandardOutputThatIsIn refused [[
d=$(mktemp -d) && trap 'rm -rf "$d"' EXIT && cd "$d" && ulimit -f 2000 && trap '' XFSZ || exit 1
head -c 262144 /dev/zero > in && cp in kept || exit 1
echo pw | rz bf encrypt in - >> in 2> err
[ $? -eq 1 ] && grep -q "standard output is in itself" err && cmp -s in kept && echo refused]])

# A pattern beyond the room there is refused before writing (a file-size
# limit keeps a fault from filling the disk).
rz_rztool_wine_script(LfsrRefusesWhatDoesNotFit refused [[
d=$(mktemp -d) && trap 'rm -rf "$d"' EXIT && cd "$d" && ulimit -f 100 && trap '' XFSZ || exit 1
rz lfsr generate 18446744073709551615 1 big 2> err
[ $? -eq 1 ] && grep -q 'do not fit' err && [ ! -e big ] && echo refused]])

# A pattern cut short by a failed write goes: the file is closed before it
# is removed, since Windows removes no file that is open.
rz_rztool_wine_script(LfsrRemovesAPatternCutShort removed [[
d=$(mktemp -d) && trap 'rm -rf "$d"' EXIT && cd "$d" && ulimit -f 100 && trap '' XFSZ || exit 1
rz lfsr generate 1000000 1 part 2> err
[ $? -eq 1 ] && [ ! -e part ] && echo removed]])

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
