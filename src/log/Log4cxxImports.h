// log4cxx as the library loads it: the library at the fixed place, then the
// binding module bound to it.
#ifndef REZIDIDAZI_SRC_LOG_LOG4CXXIMPORTS_H
#define REZIDIDAZI_SRC_LOG_LOG4CXXIMPORTS_H

#include <atomic>
#include <string>

#include "log/Log4cxxApi.h"
#include "log/PropertySet.h"
#include "platform/SharedLibrary.h"

namespace ReZididAzi::detail {

// The table of the log4cxx that the logger's imports hold, or null: what
// Api() of those imports answers, readable by the records of bound loggers
// without a call. Constant-initialised, so that it reads null at any time.
extern std::atomic<const Log4cxxApi*> gLoadedApi;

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

}  // namespace ReZididAzi::detail

#endif
