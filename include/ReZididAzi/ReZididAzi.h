// The whole public interface of the library.
#ifndef REZIDIDAZI_REZIDIDAZI_H
#define REZIDIDAZI_REZIDIDAZI_H

#include <ReZididAzi/Blowfish.h>
#include <ReZididAzi/Event.h>
#include <ReZididAzi/Export.h>
#include <ReZididAzi/FileTool.h>
#include <ReZididAzi/Gate.h>
#include <ReZididAzi/LFSR.h>
#include <ReZididAzi/LogMacros.h>
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/MD5.h>
#include <ReZididAzi/Mutex.h>
#include <ReZididAzi/OSInformation.h>
#include <ReZididAzi/QvResult.h>
#include <ReZididAzi/Result.h>
#include <ReZididAzi/String.h>
#include <ReZididAzi/StringUtils.h>
#include <ReZididAzi/Thread.h>
#include <ReZididAzi/Timer.h>

#endif
