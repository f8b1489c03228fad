// What the logging status learns about a configuration: where it is looked
// for, what its file shows, and what log4cxx made of it.
#ifndef REZIDIDAZI_SRC_LOG_LOGDIAGNOSIS_H
#define REZIDIDAZI_SRC_LOG_LOGDIAGNOSIS_H

#include <ReZididAzi/LogStatus.h>

#include <string>

#include "log/DiagnosisCopy.h"
#include "log/Log4cxxApi.h"
#include "log/PropertySet.h"

namespace ReZididAzi::detail {

// Notes QV_LOG_CONFIG and the default file, and whether each exists, and
// clears what an earlier configuration left.
void LocateConfiguration(LogStatus& status);

// Without log4cxx nothing is applied: locates the configuration as the
// start would, and reads the file it would use for its findings.
void ExamineUnappliedConfiguration(LogStatus& status);

// Before `properties` are applied: checks each value the way log4cxx reads
// it (levels, sizes, numbers, switches, encodings, class names), asking
// log4cxx through `api`, and notes what it does not read as written.
void CheckValues(const Log4cxxApi& api, const PropertySet& properties, LogStatus& status);

// After `properties` were applied: asks log4cxx through `api` for the root
// logger's level and every logger's appenders, and notes each appender that
// a logger names but log4cxx did not create, that has no file, no layout or
// no output, and whose file cannot be opened, created or rolled over.
// `copy` maps the files of a diagnosis back to those the configuration
// names.
void AskLog4cxx(const Log4cxxApi& api, const PropertySet& properties, const DiagnosisCopy& copy,
                LogStatus& status);

// What opening a log file would do, tested without opening it: empty
// `problem` when it can be opened or created (and rolled over, for
// `rolling`); `state` says what happens in either case.
void CheckLogFile(const std::string& file, bool rolling, std::string& state, std::string& problem);

}  // namespace ReZididAzi::detail

#endif
