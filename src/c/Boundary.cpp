/*
 * Checks the text and buffer arguments of C calls and copies texts out to the caller; a failed
 * check records its error through Mistake(), so callers only pass the code on, while a passed
 * check records nothing.
 */
#include "c/Boundary.h"

#include <cstring>

#include "string/Utf8.h"

namespace ReZididAzi::capi {

rz_result CheckText(const char* function, const char* name, const char* text) {
  if (text == nullptr || detail::IsWellFormedUtf8(text, std::strlen(text))) return OK;
  const std::string what = std::string(name) + " is not UTF-8";
  return Mistake(UNSUPPORTED_CONVERSION, function, what.c_str());
}

rz_result CheckBuffer(const char* function, const char* name, const void* buffer,
                      std::size_t size) {
  if (buffer != nullptr || size == 0) return OK;
  const std::string what = std::string(name) + " is null with a non-zero size";
  return Mistake(INVALID_ARGUMENT, function, what.c_str());
}

rz_result PutText(const char* function, const char* text, std::size_t length, char* buffer,
                  std::size_t size, std::size_t* needed) {
  if (CheckBuffer(function, "buffer", buffer, size) != OK) return INVALID_ARGUMENT;
  if (needed != nullptr) *needed = length + 1;
  // Strictly less, to leave room for the NUL: "hello" with size 5 is too small, and *needed is 6.
  if (length < size) {
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return Record(Result(OK));
  }
  if (size != 0) buffer[0] = '\0';
  return Record(Result(BUFFER_TOO_SMALL));
}

}  // namespace ReZididAzi::capi
