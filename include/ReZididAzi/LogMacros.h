// Logging macros: one record from the call site, with its source file, line
// and qualified function name, formatted only when the level is enabled.
//
//   const ReZididAzi::Logger log("camera", ReZididAzi::CONFIG_FROM_FILE);
//   RZ_LOG_INFO(log, "frame %d", n);
//   return RZ_LOG_RESULT(log, ReZididAzi::TIMEOUT, "no frame after %u ms", ms);
#ifndef REZIDIDAZI_LOGMACROS_H
#define REZIDIDAZI_LOGMACROS_H

#include <ReZididAzi/Logger.h>

#include <cstddef>

namespace ReZididAzi {
namespace detail {

// Whether `text` holds `word` at `at`, not as the tail of a longer name.
constexpr bool HasWordAt(const char* text, std::size_t at, std::size_t end, const char* word) {
  if (at > 0) {
    const char before = text[at - 1];
    if (before != ' ' && before != ':' && before != '*' && before != '&') return false;
  }
  std::size_t i = 0;
  for (; word[i] != '\0'; ++i) {
    if (at + i >= end || text[at + i] != word[i]) return false;
  }
  return true;
}

// The end of the signature without a template argument list that g++
// (" [with T = int]") or clang (" [T = int]") appends.
constexpr std::size_t SignatureEnd(const char* text, std::size_t length) {
  if (length == 0 || text[length - 1] != ']') return length;
  for (std::size_t i = length - 1; i > 0; --i) {
    if (text[i] == '[' && text[i - 1] == ' ') return i - 1;
  }
  return length;
}

// Where the parameter list of the signature opens, or `end` without one
// (g++ names a lambda "f()::<lambda(int)>", which is kept whole).
constexpr std::size_t ParameterListStart(const char* text, std::size_t end) {
  std::size_t close = end;
  while (close > 0 && text[close - 1] != ')') {
    if (text[close - 1] == '>') return end;
    --close;
  }
  if (close == 0) return end;
  int depth = 0;
  for (std::size_t i = close; i > 0; --i) {
    const char c = text[i - 1];
    if (c == ')') ++depth;
    if (c == '(' && --depth == 0) return i - 1;
  }
  return end;
}

// Where the qualified name that ends at `end` begins: after the last blank
// outside brackets, so that a return type goes and "(anonymous namespace)"
// stays. An operator's symbols count as part of its name.
constexpr std::size_t NameStart(const char* text, std::size_t end) {
  std::size_t scanFrom = end;
  for (std::size_t at = end; at > 0; --at) {
    if (HasWordAt(text, at - 1, end, "operator")) {
      scanFrom = at - 1;
      break;
    }
  }
  int depth = 0;
  for (std::size_t i = scanFrom; i > 0; --i) {
    const char c = text[i - 1];
    if (c == '>' || c == ')') ++depth;
    if (c == '<' || c == '(') --depth;
    if (c == ' ' && depth == 0) return i;
  }
  return 0;
}

// The qualified name of a function ("ReZididAzi::Thread::StartThread") cut
// from the compiler's signature text ("ReZididAzi::Result
// ReZididAzi::Thread::StartThread()"), which ends at its first NUL; a text
// without a parameter list is kept whole.
template <std::size_t N>
struct FunctionName {
  constexpr explicit FunctionName(const char (&signature)[N]) : text{} {
    std::size_t length = 0;
    while (length + 1 < N && signature[length] != '\0') ++length;
    const std::size_t end = SignatureEnd(signature, length);
    const std::size_t open = ParameterListStart(signature, end);
    const std::size_t nameEnd = open < end ? open : length;
    const std::size_t start = open < end ? NameStart(signature, open) : 0;
    for (std::size_t i = start; i < nameEnd; ++i) text[i - start] = signature[i];
  }
  char text[N];
};

}  // namespace detail
}  // namespace ReZididAzi

// The compiler's text of the current function's signature.
#if defined(_MSC_VER) && !defined(__clang__)
#define REZIDIDAZI_FUNCTION_SIGNATURE __FUNCSIG__
#else
#define REZIDIDAZI_FUNCTION_SIGNATURE __PRETTY_FUNCTION__
#endif

// Logs one record at `level` on `logger` when IsPriorityEnabled(level) is
// true, with the call site's file, line and qualified function name; the
// format's arguments are not evaluated otherwise. A record below the level
// reaches neither log4cxx nor the sinks.
#define RZ_LOG(logger, level, ...)                                                               \
  do {                                                                                           \
    const ::ReZididAzi::Logger& rzLogger_ = (logger);                                            \
    if (rzLogger_.IsPriorityEnabled(level)) {                                                    \
      static constexpr ::ReZididAzi::detail::FunctionName<sizeof(REZIDIDAZI_FUNCTION_SIGNATURE)> \
          rzFunction_(REZIDIDAZI_FUNCTION_SIGNATURE);                                            \
      rzLogger_.Log((level), __FILE__, __LINE__, rzFunction_.text, __VA_ARGS__);                 \
    }                                                                                            \
  } while (false)

// RZ_LOG at ERROR: `RZ_LOG_ERROR(logger, "format", args...)`.
#define RZ_LOG_ERROR(logger, ...) RZ_LOG(logger, ::ReZididAzi::PRIORITY_ERROR, __VA_ARGS__)
// RZ_LOG at WARN.
#define RZ_LOG_WARN(logger, ...) RZ_LOG(logger, ::ReZididAzi::PRIORITY_WARN, __VA_ARGS__)
// RZ_LOG at INFO.
#define RZ_LOG_INFO(logger, ...) RZ_LOG(logger, ::ReZididAzi::PRIORITY_INFO, __VA_ARGS__)

// Logger::LogResult from the call site: logs the message at ERROR (the
// sinks receive it also when logging is off) and is the Result with `code`
// and the message as its description.
// `return RZ_LOG_RESULT(logger, ReZididAzi::TIMEOUT, "after %u ms", ms);`
#define RZ_LOG_RESULT(logger, code, ...)                                                        \
  (logger).LogResult((code), __FILE__, __LINE__,                                                \
                     ::ReZididAzi::detail::FunctionName<sizeof(REZIDIDAZI_FUNCTION_SIGNATURE)>( \
                         REZIDIDAZI_FUNCTION_SIGNATURE)                                         \
                         .text,                                                                 \
                     __VA_ARGS__)

#endif
