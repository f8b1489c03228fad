// What every C function does at the boundary: it checks the caller's
// arguments, keeps the outcome as the calling thread's last result, and lets
// no exception out.
#ifndef REZIDIDAZI_SRC_C_BOUNDARY_H
#define REZIDIDAZI_SRC_C_BOUNDARY_H

#include <ReZididAzi/Result.h>
#include <ReZididAzi/c/Base.h>

#include <cstddef>
#include <new>
#include <string>

namespace ReZididAzi::capi {

// Keeps `result` as the calling thread's last result; returns its code.
rz_result Record(const Result& result);

// A caller mistake: `code` with a description naming the function and what
// was wrong.
rz_result Mistake(unsigned int code, const char* function, const char* what);

// Runs `body`, which returns an rz_result that it has recorded; an exception
// becomes NOT_ENOUGH_MEMORY or UNEXPECTED_EXCEPTION.
template <typename Body>
rz_result Guard(const char* function, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return Mistake(NOT_ENOUGH_MEMORY, function, "the library could not allocate");
  } catch (...) {
    return Mistake(UNEXPECTED_EXCEPTION, function, "the library raised an exception");
  }
}

// For the functions that answer with a value: the value, or `fallback`
// when an exception came.
template <typename T, typename Body>
T GuardValue(T fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

// Text in: null, or well-formed UTF-8, gives OK (a null text is the caller's
// to judge); anything else is UNSUPPORTED_CONVERSION, recorded.
rz_result CheckText(const char* function, const char* name, const char* text);

// Text out, as the C interface's headers say: the text with its NUL into
// buffer, or BUFFER_TOO_SMALL and an empty text; the size into *needed.
rz_result PutText(const char* function, const char* text, std::size_t length, char* buffer,
                  std::size_t size, std::size_t* needed);

inline rz_result PutText(const char* function, const std::string& text, char* buffer,
                         std::size_t size, std::size_t* needed) {
  return PutText(function, text.c_str(), text.size(), buffer, size, needed);
}

// A buffer argument: null with a non-zero size is a mistake.
rz_result CheckBuffer(const char* function, const char* name, const void* buffer, std::size_t size);

}  // namespace ReZididAzi::capi

#endif
