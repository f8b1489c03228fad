# Run at install time: writes ReZididAzi.pc with the prefix the install
# really goes to (also `cmake --install --prefix`), as clean absolute paths.
# A moved prefix is found again with `pkg-config --define-prefix`.
# In: PC_TEMPLATE, PC_LIBDIR, PC_INCLUDEDIR, PROJECT_VERSION, CMAKE_INSTALL_PREFIX.
string(REGEX REPLACE "/+$" "" REZIDIDAZI_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")

function(rz_pc_dir out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
rz_pc_dir(REZIDIDAZI_PC_LIBDIR "${PC_LIBDIR}")
rz_pc_dir(REZIDIDAZI_PC_INCLUDEDIR "${PC_INCLUDEDIR}")

if(IS_ABSOLUTE "${PC_LIBDIR}")
  set(destination "$ENV{DESTDIR}${PC_LIBDIR}/pkgconfig")
else()
  set(destination "$ENV{DESTDIR}${REZIDIDAZI_PC_PREFIX}/${PC_LIBDIR}/pkgconfig")
endif()
message(STATUS "Installing: ${destination}/ReZididAzi.pc")
configure_file("${PC_TEMPLATE}" "${destination}/ReZididAzi.pc" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destination}/ReZididAzi.pc")
