// Test double of the binding DLL, for the Windows build: exports the
// binding's table over a small stand-in for log4cxx. Loggers by name; the
// root level and appender names from "log4j.rootLogger" (DEBUG until
// configured, as log4cxx), a logger's own level from "log4j.logger.<name>",
// inherited along the dots; records appended as "category|LEVEL|message"
// lines to the file of the last property whose key ends in ".File". A
// message "refuse me" and a property "log4j.double.refuse" make it fail as
// log4cxx's exception would.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "log/Log4cxxApi.h"

extern "C" __declspec(dllimport) int Log4cxxDoubleAnchor();

namespace {

using ReZididAzi::detail::Log4cxxApi;

struct DoubleLogger {
  std::string name;
};

std::mutex gMutex;
std::map<std::string, DoubleLogger> gLoggers;
int gThreshold = 10000;
std::string gFile;
// Every "log4j.*" property as last put, for the loggers' levels and the
// root's appenders.
std::map<std::string, std::string> gProperties;

void CopyText(const char* text, char* error, std::size_t errorSize) {
  if (error == nullptr || errorSize == 0) return;
  std::snprintf(error, errorSize, "%s", text);
}

const char* LevelName(int level) {
  if (level >= 40000) return "ERROR";
  if (level >= 30000) return "WARN";
  if (level >= 20000) return "INFO";
  return "DEBUG";
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int LevelOf(const std::string& name) {
  if (name == "ERROR" || name == "error") return 40000;
  if (name == "WARN" || name == "warn") return 30000;
  if (name == "INFO" || name == "info") return 20000;
  return 10000;
}

// The properties' wide text, ASCII only: the tests write no other.
std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; *text != 0; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  return out;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

log4cxx::Logger* GetLogger(const char* name) {
  const std::lock_guard<std::mutex> hold(gMutex);
  DoubleLogger& logger = gLoggers[name];
  logger.name = name;
  return reinterpret_cast<log4cxx::Logger*>(&logger);
}

// Under gMutex: the logger's own level, else its nearest dotted parent's,
// else the root's.
int EffectiveLevel(const std::string& name) {
  for (std::string at = name; !at.empty();) {
    const auto found = gProperties.find("log4j.logger." + at);
    if (found != gProperties.end()) return LevelOf(Trimmed(found->second));
    const std::size_t dot = at.rfind('.');
    at = dot == std::string::npos ? std::string() : at.substr(0, dot);
  }
  return gThreshold;
}

const std::string& NameOf(const log4cxx::Logger* logger) {
  return reinterpret_cast<const DoubleLogger*>(logger)->name;
}

bool IsEnabledFor(const log4cxx::Logger* logger, int level) {
  const std::lock_guard<std::mutex> hold(gMutex);
  return level >= EffectiveLevel(NameOf(logger));
}

bool Log(const log4cxx::Logger* logger, int level, const char* message, char* error,
         std::size_t errorSize) {
  if (std::strcmp(message, "refuse me") == 0) {
    CopyText("the log4cxx double refused the record", error, errorSize);
    return false;
  }
  const std::lock_guard<std::mutex> hold(gMutex);
  if (level < EffectiveLevel(NameOf(logger)) || gFile.empty()) return true;
  std::FILE* const file = std::fopen(gFile.c_str(), "ab");
  if (file == nullptr) return true;
  std::fprintf(file, "%s|%s|%s\n", NameOf(logger).c_str(), LevelName(level), message);
  std::fclose(file);
  return true;
}

bool Error(const log4cxx::Logger* logger, const char* message, char* error, std::size_t errorSize) {
  return Log(logger, 40000, message, error, errorSize);
}

bool Configure(const wchar_t* const* keys, const wchar_t* const* values, std::size_t count,
               char* error, std::size_t errorSize) {
  const std::lock_guard<std::mutex> hold(gMutex);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string key = Narrow(keys[i]);
    const std::string value = Narrow(values[i]);
    if (key == "log4j.double.refuse") {
      CopyText("the log4cxx double refused the configuration", error, errorSize);
      return false;
    }
    if (key == "log4j.rootLogger") gThreshold = LevelOf(Trimmed(value.substr(0, value.find(','))));
    if (EndsWith(key, ".File")) gFile = value;
    gProperties[key] = value;
  }
  return true;
}

// Under gMutex: each appender that "log4j.rootLogger" names, with its
// class and file (null when it has none).
template <class OnAppender>
void ForEachRootAppender(OnAppender onAppender) {
  const std::string root = gProperties["log4j.rootLogger"];
  for (std::size_t at = root.find(','); at != std::string::npos;) {
    const std::size_t next = root.find(',', at + 1);
    const std::string name = Trimmed(root.substr(at + 1, next - at - 1));
    at = next;
    if (name.empty()) continue;
    const std::string prefix = "log4j.appender." + name;
    const std::string className = gProperties[prefix];
    const auto file = gProperties.find(prefix + ".File");
    onAppender(name, className, file == gProperties.end() ? nullptr : file->second.c_str());
  }
}

// The root's level, then each appender that "log4j.rootLogger" names.
bool DescribeRoot(void* context, void (*onLevel)(void* context, const char* level),
                  void (*onAppender)(void* context, const char* name, const char* className,
                                     const char* file),
                  char* /*error*/, std::size_t /*errorSize*/) {
  const std::lock_guard<std::mutex> hold(gMutex);
  onLevel(context, LevelName(gThreshold));
  ForEachRootAppender([&](const std::string& name, const std::string& className, const char* file) {
    onAppender(context, name.c_str(), className.c_str(), file);
  });
  return true;
}

bool DescribeAppenders(void* context,
                       void (*onAppender)(void*, const ReZididAzi::detail::Log4cxxAppenderFacts&),
                       char* /*error*/, std::size_t /*errorSize*/) {
  const std::lock_guard<std::mutex> hold(gMutex);
  ForEachRootAppender([&](const std::string& name, const std::string& className, const char* file) {
    onAppender(context, {nullptr, name.c_str(), className.c_str(), file, true, false, false});
  });
  return true;
}

// Reads every value as log4cxx would mean it.
bool ReadOption(ReZididAzi::detail::Log4cxxReading, const wchar_t*, char* out,
                std::size_t outSize) {
  CopyText("", out, outSize);
  return true;
}

void DropAppenders() {
  const std::lock_guard<std::mutex> hold(gMutex);
  gFile.clear();
}

bool EffectiveLevelName(const log4cxx::Logger* logger, char* out, std::size_t outSize) {
  const std::lock_guard<std::mutex> hold(gMutex);
  CopyText(LevelName(EffectiveLevel(NameOf(logger))), out, outSize);
  return true;
}

const void* Anchor() {
  int (*const anchor)() = &Log4cxxDoubleAnchor;
  const void* address = nullptr;
  std::memcpy(&address, &anchor, sizeof address);
  return address;
}

// The double drops nothing before a logger's level.
bool RepositoryThreshold(char* out, std::size_t outSize) {
  CopyText("ALL", out, outSize);
  return true;
}

// The double has no process end of its own to report, and no threads.
void CallAtProcessEnd(void (*)()) {}
void Shutdown() {}

const Log4cxxApi kApi = {
    ReZididAzi::detail::kLog4cxxApiVersion,
    sizeof(Log4cxxApi),
    &GetLogger,
    &IsEnabledFor,
    &Log,
    &Error,
    &Configure,
    Anchor(),
    &DescribeRoot,
    &EffectiveLevelName,
    &DescribeAppenders,
    &ReadOption,
    &DropAppenders,
    &CallAtProcessEnd,
    &RepositoryThreshold,
    &Shutdown,
};

}  // namespace

extern "C" __declspec(dllexport) const Log4cxxApi* ReZididAziLog4cxxApi() {
  return &kApi;
}
