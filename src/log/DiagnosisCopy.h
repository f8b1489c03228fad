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
  // record off, so that none of the diagnosis's reaches an appender.
  void Redirect(const Log4cxxApi& api, PropertySet& properties);
  // The file that a copy stands for, as log4cxx would have received it;
  // `held` itself when it is no copy.
  std::string RealFile(const std::string& held) const;
  // Removes the folder with everything log4cxx wrote into it (its files
  // must be closed by then), and forgets the copies.
  void End();

 private:
  bool mActive = false;
  std::string mFolder;
  // Each copy's path; the real file it stands for; and the real folder of
  // what log4cxx fills in after the copy's own folder.
  struct Copy {
    std::string path;
    std::string real;
    std::string realFolder;
  };
  std::vector<Copy> mCopies;
};

}  // namespace ReZididAzi::detail

#endif
