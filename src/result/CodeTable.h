// The names of the result codes, for Result's name lookup.
#ifndef REZIDIDAZI_SRC_RESULT_CODETABLE_H
#define REZIDIDAZI_SRC_RESULT_CODETABLE_H

namespace ReZididAzi::detail {

// The table name of a reported code, or null when no row holds it.
const char* FindCodeName(unsigned int reportedCode);

}  // namespace ReZididAzi::detail

#endif
