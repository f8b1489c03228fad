# The C test program built for the MSVC ABI, as Visual Studio would build a
# program that uses the C interface: clang-cl compiles it, lld-link links it
# against the import library made from the DLL's .def. No MSVC runtime
# library or headers exist on this machine, so msvc/ holds stand-ins for the
# few C runtime headers the program uses, an import library of msvcrt.dll
# made from msvc/msvcrt.def, and the program's entry (msvc/Start.c).
find_program(RZ_CLANG_CL NAMES clang-cl clang-cl-14)
find_program(RZ_LLD_LINK NAMES lld-link lld-link-14)
if(NOT RZ_CLANG_CL OR NOT RZ_LLD_LINK OR NOT REZIDIDAZI_MSVC_IMPORT_LIBRARY)
  message(WARNING "clang-cl, lld-link or llvm-dlltool missing: no MSVC-ABI test of the C interface")
  return()
endif()

set(_rz_msvc ${CMAKE_CURRENT_BINARY_DIR}/msvc)
set(_rz_msvc_exe ${PROJECT_BINARY_DIR}/bin/c_interface_test_msvc.exe)
file(MAKE_DIRECTORY ${_rz_msvc})
file(GLOB _rz_c_headers ${PROJECT_SOURCE_DIR}/include/ReZididAzi/c/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/msvc/include/*.h)

add_custom_command(OUTPUT ${_rz_msvc}/msvcrt.lib
  COMMAND ${REZIDIDAZI_LLVM_DLLTOOL} -m i386:x86-64 -d ${CMAKE_CURRENT_SOURCE_DIR}/msvc/msvcrt.def
    -l ${_rz_msvc}/msvcrt.lib -D msvcrt.dll
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/msvc/msvcrt.def
  COMMENT "Import library of msvcrt.dll for the MSVC-ABI test")
add_custom_command(OUTPUT ${_rz_msvc}/CInterfaceTest.obj ${_rz_msvc}/Start.obj
  COMMAND ${RZ_CLANG_CL} --target=x86_64-pc-windows-msvc /nologo /c /X /W4 /WX /GS- /Zl /O1
    /I${CMAKE_CURRENT_SOURCE_DIR}/msvc/include /I${PROJECT_SOURCE_DIR}/include /Fo${_rz_msvc}/
    -- ${CMAKE_CURRENT_SOURCE_DIR}/CInterfaceTest.c ${CMAKE_CURRENT_SOURCE_DIR}/msvc/Start.c
  DEPENDS CInterfaceTest.c msvc/Start.c ${_rz_c_headers}
  COMMENT "Compiling the C test for the MSVC ABI (clang-cl)")
add_custom_command(OUTPUT ${_rz_msvc_exe}
  COMMAND ${RZ_LLD_LINK} /nologo /subsystem:console /entry:mainCRTStartup /nodefaultlib
    /out:${_rz_msvc_exe} ${_rz_msvc}/CInterfaceTest.obj ${_rz_msvc}/Start.obj
    ${REZIDIDAZI_MSVC_IMPORT_LIBRARY} ${_rz_msvc}/msvcrt.lib
  DEPENDS ${_rz_msvc}/CInterfaceTest.obj ${_rz_msvc}/Start.obj ${_rz_msvc}/msvcrt.lib
    ${REZIDIDAZI_MSVC_IMPORT_LIBRARY}
  COMMENT "Linking the MSVC-ABI C test (lld-link)")
add_custom_target(c_interface_test_msvc ALL DEPENDS ${_rz_msvc_exe})
add_dependencies(c_interface_test_msvc rz_c_import_library)

rz_add_c_tests(CInterfaceMsvc ${CMAKE_CROSSCOMPILING_EMULATOR} ${_rz_msvc_exe})
