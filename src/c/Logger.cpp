// Logger and its records, for C.
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/c/Logger.h>

#include <cstring>
#include <memory>

#include "c/Handles.h"
#include "string/TextChunks.h"

namespace ReZididAzi::capi {
namespace {

// Puts a Logger behind a table handle for C callers. Creating checks the arguments, boxes a Logger
// and publishes it; the calls that log hold a use of the handle, check the texts, and pass the
// message on cut to a length that a record can keep. Levels cross by a plain cast, with no
// translation, so these asserts stop the build if a C priority drifts from its C++ number.
static_assert(static_cast<int>(RZ_PRIORITY_ERROR) == PRIORITY_ERROR &&
              static_cast<int>(RZ_PRIORITY_WARN) == PRIORITY_WARN &&
              static_cast<int>(RZ_PRIORITY_INFO) == PRIORITY_INFO);

// kFamily is what the table compares, so a handle of another family is refused before its object
// could be cast to this type.
struct LoggerBox {
  static constexpr Family kFamily = Family::Logger;
  LoggerBox(const char* category, LogConfiguration configuration)
      : logger(category, configuration) {}
  Logger logger;
};

// The library's three priorities and log4cxx's other levels, all of which
// log4cxx takes by number.
bool IsLevel(int level) {
  // Numbers that lie between two levels are refused too, so the casts to PriorityLevel below see
  // only the levels listed here.
  switch (level) {
    case RZ_PRIORITY_FATAL:
    case RZ_PRIORITY_ERROR:
    case RZ_PRIORITY_WARN:
    case RZ_PRIORITY_INFO:
    case RZ_PRIORITY_DEBUG:
    case RZ_PRIORITY_TRACE:
      return true;
    default:
      return false;
  }
}

// The texts of a record: file and function may be null (they become ""),
// the message may not; all are UTF-8.
rz_result CheckRecord(const char* function, const char*& file, const char*& name,
                      const char* message) {
  if (message == nullptr) return Mistake(INVALID_ARGUMENT, function, "the message is null");
  // `file` and `name` are references: the caller's own variables change, and the logger is then
  // given "" instead of null.
  if (file == nullptr) file = "";
  if (name == nullptr) name = "";
  // The first text that fails decides the code, and the ones after it are not looked at.
  rz_result code = CheckText(function, "the message", message);
  if (code == OK) code = CheckText(function, "the file", file);
  if (code == OK) code = CheckText(function, "the function name", name);
  return code;
}

// A record keeps at most 1023 bytes of its message. A longer one is cut
// before the sequence that would not fit, so that the sinks and the last
// result still get UTF-8.
int RecordLength(const char* message) {
  const auto* text = reinterpret_cast<const unsigned char*>(message);
  // With 1022 ASCII bytes followed by a two-byte character the answer is 1022, since the character
  // would end at byte 1024. The limit also keeps the cast to int within range.
  return static_cast<int>(detail::Utf8ChunkEnd(text, text + std::strlen(message), 1023) - text);
}

}  // namespace
}  // namespace ReZididAzi::capi

using namespace ReZididAzi;
using namespace ReZididAzi::capi;

extern "C" {

rz_result RZ_CALL rz_logger_create(const char* category, int configuration, rz_logger** logger) {
  static const char kFunction[] = "rz_logger_create";
  return Guard(kFunction, [&] {
    // Comes first so that each later refusal leaves the caller's handle null.
    if (const rz_result code = CheckOut(kFunction, logger); code != OK) return code;
    if (category == nullptr) return Mistake(INVALID_ARGUMENT, kFunction, "the category is null");
    // The configuration arrives as any int, so it is compared with the known values before the
    // cast to LogConfiguration.
    if (configuration != CONFIG_FROM_FILE && configuration != CONFIG_INSTALLER_LOG) {
      return Mistake(INVALID_ARGUMENT, kFunction, "the configuration is unknown");
    }
    if (const rz_result code = CheckText(kFunction, "the category", category); code != OK) {
      return code;
    }
    auto box = std::make_unique<LoggerBox>(category, static_cast<LogConfiguration>(configuration));
    return Publish(kFunction, std::move(box), logger);
  });
}

rz_result RZ_CALL rz_logger_free(rz_logger* logger) {
  return Guard("rz_logger_free", [&] { return FreeHandle<LoggerBox>("rz_logger_free", logger); });
}

// A handle that is not live and an unknown level both read as 0, the same as a disabled priority.
int RZ_CALL rz_logger_is_priority_enabled(rz_logger* logger, int level) {
  return GuardValue(0, [&] {
    const Use<LoggerBox> use(logger);
    if (use.Code() != OK || !IsLevel(level)) return 0;
    return use->logger.IsPriorityEnabled(static_cast<PriorityLevel>(level)) ? 1 : 0;
  });
}

rz_result RZ_CALL rz_logger_log(rz_logger* logger, int level, const char* file, unsigned int line,
                                const char* function, const char* message) {
  static const char kFunction[] = "rz_logger_log";
  return Guard(kFunction, [&] {
    return WithHandle<LoggerBox>(kFunction, logger, [&](LoggerBox& box) {
      // Checked under the use of the handle, so when both are wrong the handle is what gets
      // reported.
      if (!IsLevel(level)) return Mistake(INVALID_ARGUMENT, kFunction, "the level is unknown");
      if (const rz_result code = CheckRecord(kFunction, file, function, message); code != OK) {
        return code;
      }
      // The message goes in as an argument of a fixed format, so a percent sign in it is plain
      // text. The precision caps how much of it is read.
      box.logger.Log(static_cast<PriorityLevel>(level), file, line, function, "%.*s",
                     RecordLength(message), message);
      return Record(Result(OK));
    });
  });
}

rz_result RZ_CALL rz_logger_log_result(rz_logger* logger, rz_result code, const char* file,
                                       unsigned int line, const char* function,
                                       const char* message) {
  static const char kFunction[] = "rz_logger_log_result";
  return Guard(kFunction, [&] {
    return WithHandle<LoggerBox>(kFunction, logger, [&](LoggerBox& box) {
      if (const rz_result checked = CheckRecord(kFunction, file, function, message);
          checked != OK) {
        return checked;
      }
      // Returns and records whatever LogResult answers, where rz_logger_log answers OK once it has
      // logged.
      return Record(
          box.logger.LogResult(code, file, line, function, "%.*s", RecordLength(message), message));
    });
  });
}
}
