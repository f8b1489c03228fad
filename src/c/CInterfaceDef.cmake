# Keeps the C interface's names from the DLL's export table (EXPORTS, the
# .def that MinGW's linker wrote) in DEF: every export whose name is not a
# C++ one, without its ordinal.
file(STRINGS ${EXPORTS} lines)
set(names "")
foreach(line IN LISTS lines)
  # (Each MATCHES sets CMAKE_MATCH_1 anew: the capture comes last.)
  if(NOT line MATCHES "DATA" AND line MATCHES "^[ \t]+([A-Za-z][A-Za-z0-9_]*)[ \t]+@[0-9]+")
    list(APPEND names "    ${CMAKE_MATCH_1}")
  endif()
endforeach()
list(JOIN names "\n" body)
file(WRITE ${DEF} "LIBRARY ReZididAzi.dll\nEXPORTS\n${body}\n")
