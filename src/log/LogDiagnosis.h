// What the logging status learns about a configuration: where it is looked
// for, what its file shows, and what log4cxx made of it.
#ifndef REZIDIDAZI_SRC_LOG_LOGDIAGNOSIS_H
#define REZIDIDAZI_SRC_LOG_LOGDIAGNOSIS_H

#include <ReZididAzi/LogStatus.h>

#include "log/Log4cxxApi.h"
#include "log/PropertySet.h"

namespace ReZididAzi::detail {

// Notes QV_LOG_CONFIG and the default file, and whether each exists, and
// clears what an earlier configuration left.
void LocateConfiguration(LogStatus& status);

// Without log4cxx nothing is applied: locates the configuration as the
// start would, and reads the file it would use for its findings.
void ExamineUnappliedConfiguration(LogStatus& status);

// After `properties` were applied: asks log4cxx through `api` for the root
// logger's level and appenders, and notes each appender that rootLogger
// names but log4cxx did not create.
void AskLog4cxx(const Log4cxxApi& api, const PropertySet& properties, LogStatus& status);

}  // namespace ReZididAzi::detail

#endif
