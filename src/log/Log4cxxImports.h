// log4cxx as the library loads it: the library at the fixed place, then the
// binding module bound to it.
#ifndef REZIDIDAZI_SRC_LOG_LOG4CXXIMPORTS_H
#define REZIDIDAZI_SRC_LOG_LOG4CXXIMPORTS_H

#include <string>

#include "log/Log4cxxApi.h"
#include "log/PropertySet.h"
#include "platform/SharedLibrary.h"

namespace ReZididAzi::detail {

// Loaded and released under Logger::sLoggerMutex. Api() is read without a
// lock by bound loggers: a bound logger keeps log4cxx loaded.
class Log4cxxImports {
 public:
  enum class LoadOutcome { Loaded, LibraryFailed, BindingFailed };
  enum class ReleaseOutcome { Released, BindingFailed, LibraryFailed };
  enum class ConfigureOutcome { Applied, Refused, NotLoaded };

  // Loads log4cxx from `log4cxxPath` (its symbols global), then the binding
  // module from `bindingPath`, and binds its table: the right version, and
  // resolved to that same log4cxx. A failure leaves nothing loaded.
  LoadOutcome Load(const std::string& log4cxxPath, const std::string& bindingPath);
  // Closes the binding module, then log4cxx. A refusal leaves the rest as it
  // stood.
  ReleaseOutcome Release();
  // Applies a property set; Refused with log4cxx's text in `error`.
  ConfigureOutcome Configure(const PropertySet& properties, std::string& error) const;

  // The bound table; null while log4cxx is not loaded.
  const Log4cxxApi* Api() const {
    return mApi;
  }
  bool Log4cxxLoaded() const {
    return mLog4cxx.IsOpen();
  }
  // The loader's text for the last failure; empty after a success.
  const std::string& LastError() const {
    return mLastError;
  }
  // Frees the text's storage: the state outlives an unloaded library.
  void ReleaseText() {
    std::string().swap(mLastError);
  }

 private:
  platform::SharedLibrary mLog4cxx;
  platform::SharedLibrary mBinding;
  const Log4cxxApi* mApi = nullptr;
  std::string mLastError;
};

// log4cxx found at its fixed place and loaded before sLoggerMutex is taken,
// for the start sequence to publish under it: loading takes the platform
// loader's lock, which a thread waiting for sLoggerMutex may hold (a DLL
// whose initialiser constructs a Logger), so that holding sLoggerMutex
// while loading closes a cycle. What is not published is released with the
// object, after sLoggerMutex.
struct PreparedLoad {
  bool attempted = false;  // the search ran
  std::string folder;      // the library folder; empty when unknown
  std::string log4cxxPath;
  std::string bindingPath;
  bool found = false;  // a file at the fixed place
  bool fits = false;   // its path within the platform's limit
  Log4cxxImports::LoadOutcome outcome = Log4cxxImports::LoadOutcome::LibraryFailed;
  std::string error;  // the loader's text for a failure
  Log4cxxImports imports;
};

// Searches and loads, touching no shared state; nothing escapes (a failure
// of any kind leaves `load` not attempted, for the start to try again).
void PrepareLoad(PreparedLoad& load);

}  // namespace ReZididAzi::detail

#endif
