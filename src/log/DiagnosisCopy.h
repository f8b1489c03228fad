// The copy of a configuration that a diagnosis hands log4cxx: every file
// option points into a private folder, so that log4cxx creates, empties,
// writes and rolls over only files there, never those the configuration
// names.
#ifndef REZIDIDAZI_SRC_LOG_DIAGNOSISCOPY_H
#define REZIDIDAZI_SRC_LOG_DIAGNOSISCOPY_H

#include <string>
#include <utility>
#include <vector>

#include "log/Log4cxxApi.h"
#include "log/PropertySet.h"

namespace ReZididAzi::detail {

// Under Logger::sLoggerMutex.
class DiagnosisCopy {
 public:
  // Makes the private folder; false when none could be made.
  bool Begin();
  // Between Begin and End: configurations are to be copied.
  bool Active() const {
    return mActive;
  }
  // The folder could not be made: nothing may be applied.
  bool Failed() const {
    return mActive && mFolder.empty();
  }
  // Points each File, FileNamePattern and ActiveFileName of `properties`
  // at a file of its own in the folder, and keeps the path that log4cxx
  // would have received (as `api` reads the real value); and turns every
  // record off, so that none of the diagnosis's reaches an appender,
  // keeping the threshold that the real value would have given.
  void Redirect(const Log4cxxApi& api, PropertySet& properties);
  // The name of the repository threshold that a program's own start would
  // have: log4cxx's reading of log4j.threshold, "ALL" without one.
  const std::string& Threshold() const {
    return mThreshold;
  }
  // The file that a copy stands for, as log4cxx would have received it;
  // `held` itself when it is no copy.
  std::string RealFile(const std::string& held) const;
  // The key of the option that a copy was made from (File, FileNamePattern
  // or ActiveFileName); empty when `held` is no copy.
  std::wstring KeyOf(const std::string& held) const;
  // Removes the folder with everything log4cxx wrote into it (its files
  // must be closed by then), and forgets the copies.
  void End();

 private:
  bool mActive = false;
  std::string mFolder;
  std::string mThreshold;
  // Each copy's path; the real file it stands for; the real folder of what
  // log4cxx fills in after the copy's own folder; and the option it holds.
  struct Copy {
    std::string path;
    std::string real;
    std::string realFolder;
    std::wstring key;
  };
  // The copy that `held` is (`filled` empty) or lies under (`filled` what
  // log4cxx named after the copy's folder); null for neither.
  const Copy* Source(const std::string& held, std::string& filled) const;
  std::vector<Copy> mCopies;
};

}  // namespace ReZididAzi::detail

#endif
