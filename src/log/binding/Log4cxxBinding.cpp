// The binding module: the only code that sees log4cxx's own interface. It is
// linked against log4cxx and loaded by the library after the library loaded
// log4cxx from its fixed place, so that its references resolve to that copy.
#include <ReZididAzi/Export.h>
#include <log4cxx/helpers/exception.h>
#include <log4cxx/helpers/properties.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <log4cxx/propertyconfigurator.h>

#include <cstring>
#include <string>

#include "log/Log4cxxApi.h"

namespace {

using ReZididAzi::detail::Log4cxxApi;

void CopyError(const log4cxx::helpers::Exception& exception, char* error, std::size_t errorSize) {
  if (error == nullptr || errorSize == 0) return;
  const char* text = exception.what();
  if (text == nullptr) text = "";
  const std::size_t length = std::min(std::strlen(text), errorSize - 1);
  std::memcpy(error, text, length);
  error[length] = '\0';
}

[[maybe_unused]] void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// log4cxx on this platform takes UTF-8. Wide text is UTF-32 here (UTF-16
// where wchar_t is 16 bits); surrogates that pair up are joined, anything
// that is not a scalar value becomes U+FFFD.
[[maybe_unused]] std::string ToUtf8(const wchar_t* text) {
  std::string out;
  if (text == nullptr) return out;
  for (const wchar_t* p = text; *p != 0; ++p) {
    char32_t c = static_cast<char32_t>(*p);
    if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
      ++p;
    } else if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

log4cxx::Logger* GetLogger(const char* name) {
  try {
    return log4cxx::Logger::getLogger(name != nullptr ? name : "").get();
  } catch (const log4cxx::helpers::Exception&) {
    return nullptr;
  }
}

bool IsEnabledFor(const log4cxx::Logger* logger, int level) {
  return logger->isEnabledFor(log4cxx::Level::toLevel(level));
}

bool Log(const log4cxx::Logger* logger, int level, const char* message, char* error,
         std::size_t errorSize) {
  try {
    logger->log(log4cxx::Level::toLevel(level), std::string(message));
    return true;
  } catch (const log4cxx::helpers::Exception& exception) {
    CopyError(exception, error, errorSize);
    return false;
  }
}

bool Error(const log4cxx::Logger* logger, const char* message, char* error, std::size_t errorSize) {
  try {
    logger->error(std::string(message));
    return true;
  } catch (const log4cxx::helpers::Exception& exception) {
    CopyError(exception, error, errorSize);
    return false;
  }
}

bool Configure(const wchar_t* const* keys, const wchar_t* const* values, std::size_t count,
               char* error, std::size_t errorSize) {
  log4cxx::helpers::Properties properties;
  for (std::size_t i = 0; i < count; ++i) {
    // A log4cxx whose text is wide (as Windows builds often are) takes the
    // pairs as they stand.
#if LOG4CXX_LOGCHAR_IS_WCHAR
    properties.put(keys[i], values[i]);
#else
    properties.put(ToUtf8(keys[i]), ToUtf8(values[i]));
#endif
  }
  try {
    log4cxx::PropertyConfigurator::configure(properties);
    return true;
  } catch (const log4cxx::helpers::Exception& exception) {
    CopyError(exception, error, errorSize);
    return false;
  }
}

// Taking the address of a log4cxx function yields the copy that the loader
// bound this module to.
const void* Log4cxxAnchor() {
  log4cxx::LoggerPtr (*const getRoot)() = &log4cxx::Logger::getRootLogger;
  return reinterpret_cast<const void*>(getRoot);
}

const Log4cxxApi kApi = {
    ReZididAzi::detail::kLog4cxxApiVersion,
    sizeof(Log4cxxApi),
    &GetLogger,
    &IsEnabledFor,
    &Log,
    &Error,
    &Configure,
    Log4cxxAnchor(),
};

// log4cxx makes its level objects on first use. Making them here, while the
// library binds under its logger lock, orders that once for every thread
// that logs afterwards.
void MakeLevels() {
  for (const log4cxx::LevelPtr& level :
       {log4cxx::Level::getAll(), log4cxx::Level::getTrace(), log4cxx::Level::getDebug(),
        log4cxx::Level::getInfo(), log4cxx::Level::getWarn(), log4cxx::Level::getError(),
        log4cxx::Level::getFatal(), log4cxx::Level::getOff()}) {
    static_cast<void>(level->toInt());
  }
}

}  // namespace

extern "C" REZIDIDAZI_API const Log4cxxApi* ReZididAziLog4cxxApi() {
  MakeLevels();
  return &kApi;
}
