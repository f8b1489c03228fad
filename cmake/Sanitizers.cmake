# Sanitizer flags apply to the whole tree, library and tests alike.
# REZIDIDAZI_SANITIZE_FLAGS: what a program built outside the tree against
# this build's library must pass too.
if(REZIDIDAZI_SANITIZE STREQUAL "address")
  set(REZIDIDAZI_SANITIZE_FLAGS "-fsanitize=address,undefined")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(REZIDIDAZI_SANITIZE STREQUAL "thread")
  set(REZIDIDAZI_SANITIZE_FLAGS "-fsanitize=thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT REZIDIDAZI_SANITIZE STREQUAL "")
  message(FATAL_ERROR "REZIDIDAZI_SANITIZE must be empty, 'address' or 'thread'")
endif()
