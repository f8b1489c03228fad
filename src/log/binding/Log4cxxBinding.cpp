// The binding module: the only code that sees log4cxx's own interface. It is
// linked against log4cxx and loaded by the library after the library loaded
// log4cxx from its fixed place, so that its references resolve to that copy.
#include <ReZididAzi/Export.h>
#include <log4cxx/consoleappender.h>
#include <log4cxx/fileappender.h>
#include <log4cxx/helpers/bytebuffer.h>
#include <log4cxx/helpers/charsetencoder.h>
#include <log4cxx/helpers/class.h>
#include <log4cxx/helpers/exception.h>
#include <log4cxx/helpers/loader.h>
#include <log4cxx/helpers/optionconverter.h>
#include <log4cxx/helpers/outputstream.h>
#include <log4cxx/helpers/outputstreamwriter.h>
#include <log4cxx/helpers/properties.h>
#include <log4cxx/helpers/stringhelper.h>
#include <log4cxx/helpers/transcoder.h>
#include <log4cxx/layout.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>
#include <log4cxx/propertyconfigurator.h>
#include <log4cxx/rolling/rollingpolicy.h>
#include <log4cxx/rolling/triggeringpolicy.h>
#include <log4cxx/spi/loggerrepository.h>
#include <log4cxx/spi/loggingevent.h>
#include <log4cxx/writerappender.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "log/Log4cxxApi.h"
#include "platform/BindingEnd.h"
#include "platform/Utf8ThreadLocale.h"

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

void AppendUtf8(std::string& out, char32_t c) {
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
std::string ToUtf8(const wchar_t* text) {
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

// The level objects of the library's levels, looked up once when the
// binding is loaded (after log4cxx): toLevel makes two level handles a call
// (its default and its answer), which cost more than the level test that a
// record below the level needs.
struct KnownLevels {
  const log4cxx::LevelPtr error = log4cxx::Level::toLevel(log4cxx::Level::ERROR_INT);
  const log4cxx::LevelPtr warn = log4cxx::Level::toLevel(log4cxx::Level::WARN_INT);
  const log4cxx::LevelPtr info = log4cxx::Level::toLevel(log4cxx::Level::INFO_INT);
};

const KnownLevels gKnownLevels;

// log4cxx starts APR on first use, which loads DLLs and so takes the
// platform loader's lock. Started here, while the binding itself is being
// loaded under that lock, it is not started later under the library's
// logger mutex, which a plug-in's initialiser (holding the loader's lock)
// may be waiting for.
struct Log4cxxStarted {
  Log4cxxStarted() {
    try {
      static_cast<void>(log4cxx::LogManager::getLoggerRepository());
      // A record's thread names, which look up the system's function once.
      const log4cxx::spi::LoggingEvent event(LOG4CXX_STR(""), log4cxx::Level::getInfo(),
                                             LOG4CXX_STR(""),
                                             log4cxx::spi::LocationInfo::getLocationUnavailable());
      static_cast<void>(event.getThreadUserName());
    } catch (const log4cxx::helpers::Exception&) {
    }
  }
};

const Log4cxxStarted gLog4cxxStarted;

// The level object of one of the library's levels, or null for any other.
const log4cxx::LevelPtr* KnownLevel(int level) {
  switch (level) {
    case log4cxx::Level::ERROR_INT:
      return &gKnownLevels.error;
    case log4cxx::Level::WARN_INT:
      return &gKnownLevels.warn;
    case log4cxx::Level::INFO_INT:
      return &gKnownLevels.info;
    default:
      return nullptr;
  }
}

bool IsEnabledFor(const log4cxx::Logger* logger, int level) {
  if (const log4cxx::LevelPtr* known = KnownLevel(level)) return logger->isEnabledFor(*known);
  return logger->isEnabledFor(log4cxx::Level::toLevel(level));
}

bool IsAscii(const char* text, std::size_t length) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t index = 0;
  for (; index + sizeof(std::uint64_t) <= length; index += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, text + index, sizeof word);
    if ((word & kHighBits) != 0) return false;
  }
  for (; index < length; ++index) {
    if ((static_cast<unsigned char>(text[index]) & 0x80) != 0) return false;
  }
  return true;
}

// log4cxx decodes narrow messages through the C locale, which turns every
// non-ASCII character into '?' unless the program called setlocale. Its own
// text type is decoded from UTF-8 here instead, whatever the locale. The
// decoder appends one character at a time, which costs more than log4cxx's
// own decoding and grows with the message; ASCII text, the common case,
// decodes to itself and is copied whole.
log4cxx::LogString FromUtf8(const char* text) {
  if (text == nullptr) return {};
  const std::size_t length = std::strlen(text);
  if (IsAscii(text, length)) return log4cxx::LogString(text, text + length);
  log4cxx::LogString out;
  log4cxx::helpers::Transcoder::decodeUTF8(std::string(text, length), out);
  return out;
}

std::string ToUtf8(const log4cxx::LogString& text) {
  std::string out;
  log4cxx::helpers::Transcoder::encodeUTF8(text, out);
  return out;
}

// A logger's name is decoded as its messages are: a narrow name would pass
// through the C locale too.
log4cxx::Logger* GetLogger(const char* name) {
  try {
    return log4cxx::Logger::getLoggerLS(FromUtf8(name)).get();
  } catch (const log4cxx::helpers::Exception&) {
    return nullptr;
  }
}

void CopyText(const std::string& text, char* out, std::size_t outSize) {
  if (out == nullptr || outSize == 0) return;
  const std::size_t length = std::min(text.size(), outSize - 1);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

void LogText(const log4cxx::Logger* logger, const log4cxx::LevelPtr& level, const char* message) {
  if (!logger->isEnabledFor(level)) return;
  logger->forcedLogLS(level, FromUtf8(message),
                      log4cxx::spi::LocationInfo::getLocationUnavailable());
}

bool Log(const log4cxx::Logger* logger, int level, const char* message, char* error,
         std::size_t errorSize) {
  try {
    const log4cxx::LevelPtr* known = KnownLevel(level);
    LogText(logger, known != nullptr ? *known : log4cxx::Level::toLevel(level), message);
    return true;
  } catch (const log4cxx::helpers::Exception& exception) {
    CopyError(exception, error, errorSize);
    return false;
  }
}

bool Error(const log4cxx::Logger* logger, const char* message, char* error, std::size_t errorSize) {
  return Log(logger, log4cxx::Level::ERROR_INT, message, error, errorSize);
}

// Standard output or standard error as a log4cxx byte stream.
class StandardStream : public log4cxx::helpers::OutputStream {
 public:
  explicit StandardStream(std::FILE* file) : mFile(file) {}
  void close(log4cxx::helpers::Pool&) override {}
  void flush(log4cxx::helpers::Pool&) override {
    std::fflush(mFile);
  }
  void write(log4cxx::helpers::ByteBuffer& buffer, log4cxx::helpers::Pool&) override {
    std::fwrite(buffer.current(), 1, buffer.remaining(), mFile);
    buffer.position(buffer.limit());
  }

 private:
  std::FILE* mFile;
};

// log4cxx's console writer encodes through the C locale and ignores the
// appender's Encoding; this one writes in that Encoding.
void HonourConsoleEncoding(const log4cxx::AppenderPtr& appender) {
  const auto console = log4cxx::cast<log4cxx::ConsoleAppender>(appender);
  if (!console || console->getEncoding().empty()) return;
  log4cxx::helpers::CharsetEncoderPtr encoder;
  try {
    encoder = log4cxx::helpers::CharsetEncoder::getEncoder(console->getEncoding());
  } catch (const log4cxx::helpers::Exception&) {
    return;  // an encoding log4cxx does not know: its own writer stays
  }
  if (!encoder) return;
  std::FILE* const file = console->getTarget() == LOG4CXX_STR("System.err") ? stderr : stdout;
  log4cxx::helpers::OutputStreamPtr stream = std::make_shared<StandardStream>(file);
  console->setWriter(std::make_shared<log4cxx::helpers::OutputStreamWriter>(stream, encoder));
}

void HonourConsoleEncodings() {
  std::set<const log4cxx::Appender*> done;
  log4cxx::LoggerList loggers = log4cxx::LogManager::getLoggerRepository()->getCurrentLoggers();
  loggers.push_back(log4cxx::Logger::getRootLogger());
  for (const log4cxx::LoggerPtr& logger : loggers) {
    for (const log4cxx::AppenderPtr& appender : logger->getAllAppenders()) {
      if (done.insert(appender.get()).second) HonourConsoleEncoding(appender);
    }
  }
}

bool Configure(const wchar_t* const* keys, const wchar_t* const* values, std::size_t count,
               char* error, std::size_t errorSize) {
  log4cxx::helpers::Properties properties;
  for (std::size_t i = 0; i < count; ++i) {
    properties.put(FromUtf8(ToUtf8(keys[i]).c_str()), FromUtf8(ToUtf8(values[i]).c_str()));
  }
  try {
    const ReZididAzi::platform::Utf8ThreadLocale utf8;
    log4cxx::PropertyConfigurator::configure(properties);
    HonourConsoleEncodings();
    return true;
  } catch (const log4cxx::helpers::Exception& exception) {
    CopyError(exception, error, errorSize);
    return false;
  }
}

bool DescribeRoot(void* context, void (*onLevel)(void*, const char*),
                  void (*onAppender)(void*, const char*, const char*, const char*), char* error,
                  std::size_t errorSize) {
  try {
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    const log4cxx::LevelPtr& level = root->getEffectiveLevel();
    onLevel(context, level ? ToUtf8(level->toString()).c_str() : "");
    for (const log4cxx::AppenderPtr& appender : root->getAllAppenders()) {
      const auto fileAppender = log4cxx::cast<log4cxx::FileAppender>(appender);
      const std::string file = fileAppender ? ToUtf8(fileAppender->getFile()) : std::string();
      onAppender(context, ToUtf8(appender->getName()).c_str(),
                 ToUtf8(appender->getClass().getName()).c_str(),
                 fileAppender ? file.c_str() : nullptr);
    }
    return true;
  } catch (const log4cxx::helpers::Exception& exception) {
    CopyError(exception, error, errorSize);
    return false;
  }
}

bool EffectiveLevel(const log4cxx::Logger* logger, char* out, std::size_t outSize) {
  const log4cxx::LevelPtr& level = logger->getEffectiveLevel();
  if (!level) return false;
  CopyText(ToUtf8(level->toString()), out, outSize);
  return true;
}

void DescribeLogger(const log4cxx::LoggerPtr& logger, bool root, void* context,
                    void (*onAppender)(void*, const ReZididAzi::detail::Log4cxxAppenderFacts&)) {
  const std::string loggerName = root ? std::string() : ToUtf8(logger->getName());
  for (const log4cxx::AppenderPtr& appender : logger->getAllAppenders()) {
    const auto fileAppender = log4cxx::cast<log4cxx::FileAppender>(appender);
    const auto writerAppender = log4cxx::cast<log4cxx::WriterAppender>(appender);
    const std::string name = ToUtf8(appender->getName());
    const std::string className = ToUtf8(appender->getClass().getName());
    const std::string file = fileAppender ? ToUtf8(fileAppender->getFile()) : std::string();
    const ReZididAzi::detail::Log4cxxAppenderFacts facts = {
        root ? nullptr : loggerName.c_str(),
        name.c_str(),
        className.c_str(),
        fileAppender ? file.c_str() : nullptr,
        fileAppender ? fileAppender->getAppend() : true,
        appender->requiresLayout() && !appender->getLayout(),
        writerAppender && !writerAppender->getWriter(),
    };
    onAppender(context, facts);
  }
}

bool DescribeAppenders(void* context,
                       void (*onAppender)(void*, const ReZididAzi::detail::Log4cxxAppenderFacts&),
                       char* error, std::size_t errorSize) {
  try {
    DescribeLogger(log4cxx::Logger::getRootLogger(), true, context, onAppender);
    for (const log4cxx::LoggerPtr& logger :
         log4cxx::LogManager::getLoggerRepository()->getCurrentLoggers()) {
      DescribeLogger(logger, false, context, onAppender);
    }
    return true;
  } catch (const log4cxx::helpers::Exception& exception) {
    CopyError(exception, error, errorSize);
    return false;
  }
}

using ReZididAzi::detail::Log4cxxReading;

const log4cxx::helpers::Class& WantedClass(Log4cxxReading reading) {
  switch (reading) {
    case Log4cxxReading::LayoutClass:
      return log4cxx::Layout::getStaticClass();
    case Log4cxxReading::RollingPolicyClass:
      return log4cxx::rolling::RollingPolicy::getStaticClass();
    case Log4cxxReading::TriggeringPolicyClass:
      return log4cxx::rolling::TriggeringPolicy::getStaticClass();
    default:
      return log4cxx::Appender::getStaticClass();
  }
}

// As PropertyConfigurator makes an object of a class named in a value: the
// name trimmed, loaded, made, and of the kind asked for.
bool ReadClass(Log4cxxReading reading, const log4cxx::LogString& value, std::string& said) {
  const log4cxx::LogString name = log4cxx::helpers::StringHelper::trim(value);
  try {
    const log4cxx::helpers::Class& type = log4cxx::helpers::Loader::loadClass(name);
    const log4cxx::helpers::ObjectPtr made(type.newInstance());
    if (!made->instanceof (WantedClass(reading))) {
      said = ToUtf8(type.getName()) + " is not a " + ToUtf8(WantedClass(reading).getName());
      return false;
    }
    said = ToUtf8(type.getName());
    return true;
  } catch (const log4cxx::helpers::Exception& exception) {
    // log4cxx's configurator makes a RollingFileAppender for this old name.
    if (reading == Log4cxxReading::AppenderClass &&
        log4cxx::helpers::StringHelper::endsWith(name, LOG4CXX_STR("DailyRollingFileAppender"))) {
      said = "RollingFileAppender";
      return true;
    }
    said = exception.what() != nullptr ? exception.what() : "";
    return false;
  }
}

bool ReadLevel(Log4cxxReading reading, const log4cxx::LogString& value, std::string& said) {
  using log4cxx::helpers::OptionConverter;
  const bool known = OptionConverter::toLevel(value, log4cxx::LevelPtr()) != nullptr;
  log4cxx::LevelPtr level;
  if (reading == Log4cxxReading::Threshold) {
    const auto probe = std::make_shared<log4cxx::ConsoleAppender>();
    probe->setOption(LOG4CXX_STR("Threshold"), value);
    level = probe->getThreshold();
  } else if (reading == Log4cxxReading::RepositoryThreshold) {
    level = OptionConverter::toLevel(value, log4cxx::Level::getAll());
  } else {
    level = OptionConverter::toLevel(value, log4cxx::Level::getDebug());
  }
  said = level ? ToUtf8(level->toString()) : std::string();
  return known;
}

bool ReadValue(Log4cxxReading reading, const log4cxx::LogString& value, std::string& said) {
  using log4cxx::helpers::OptionConverter;
  switch (reading) {
    case Log4cxxReading::Size:
      said = std::to_string(OptionConverter::toFileSize(value, 1));
      return true;
    case Log4cxxReading::Integer:
      said = std::to_string(OptionConverter::toInt(value, 0));
      return true;
    case Log4cxxReading::Boolean: {
      // Unknown text gives each caller's default.
      const bool read = OptionConverter::toBoolean(value, true);
      said = read ? "true" : "false";
      return read == OptionConverter::toBoolean(value, false);
    }
    case Log4cxxReading::Encoding:
      return static_cast<bool>(log4cxx::helpers::CharsetEncoder::getEncoder(value));
    case Log4cxxReading::FilePath: {
      const auto probe = std::make_shared<log4cxx::FileAppender>();
      probe->setOption(LOG4CXX_STR("File"), value);
      said = ToUtf8(probe->getFile());
      return true;
    }
    case Log4cxxReading::LoggerLevel:
    case Log4cxxReading::Threshold:
    case Log4cxxReading::RepositoryThreshold:
      return ReadLevel(reading, value, said);
    default:
      return ReadClass(reading, value, said);
  }
}

// Nothing here opens a file or an output: the probes are never activated.
bool ReadOption(Log4cxxReading reading, const wchar_t* value, char* out, std::size_t outSize) {
  std::string said;
  bool read = false;
  try {
    read = ReadValue(reading, FromUtf8(ToUtf8(value).c_str()), said);
  } catch (const log4cxx::helpers::Exception& exception) {
    said = exception.what() != nullptr ? exception.what() : "";
  }
  CopyText(said, out, outSize);
  return read;
}

bool RepositoryThreshold(char* out, std::size_t outSize) {
  try {
    const log4cxx::LevelPtr level = log4cxx::LogManager::getLoggerRepository()->getThreshold();
    if (!level) return false;
    CopyText(ToUtf8(level->toString()), out, outSize);
    return true;
  } catch (const log4cxx::helpers::Exception&) {
    return false;
  }
}

void DropAppenders() {
  try {
    log4cxx::LogManager::resetConfiguration();
  } catch (const log4cxx::helpers::Exception&) {
  }
}

void Shutdown() {
  try {
    log4cxx::LogManager::shutdown();
  } catch (const log4cxx::helpers::Exception&) {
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
    &DescribeRoot,
    &EffectiveLevel,
    &DescribeAppenders,
    &ReadOption,
    &DropAppenders,
    &ReZididAzi::platform::CallAtProcessEnd,
    &RepositoryThreshold,
    &Shutdown,
};

// log4cxx makes its level objects on first use. Making them once here,
// while the library binds, orders that for every thread that logs
// afterwards; two threads may bind at once (the library loads log4cxx before
// it takes its logger lock), and the second waits for the first.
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
  static const bool levelsMade = (MakeLevels(), true);
  static_cast<void>(levelsMade);
  return &kApi;
}
