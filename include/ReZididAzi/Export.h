// Export and attribute macros of the library's public interface.
#ifndef REZIDIDAZI_EXPORT_H
#define REZIDIDAZI_EXPORT_H

// REZIDIDAZI_API marks what the library exports (and a program imports).
#if defined(_WIN32)
#if defined(REZIDIDAZI_BUILDING)
#define REZIDIDAZI_API __declspec(dllexport)
#else
#define REZIDIDAZI_API __declspec(dllimport)
#endif
#else
#define REZIDIDAZI_API __attribute__((visibility("default")))
#endif

// Lets the compiler check printf-style arguments. For members, `this` is
// argument 1.
#if defined(__GNUC__) || defined(__clang__)
#define REZIDIDAZI_PRINTF(format_index, first_arg) \
  __attribute__((format(printf, format_index, first_arg)))
#else
#define REZIDIDAZI_PRINTF(format_index, first_arg)
#endif

#endif
