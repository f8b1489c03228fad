# Warning set shared by every target of the project.
add_library(rz_warnings INTERFACE)
target_compile_options(rz_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${REZIDIDAZI_WERROR}>:-Werror>)
