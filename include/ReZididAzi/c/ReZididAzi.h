/**
 * @file
 * @brief The whole C interface of the library: include this one header.
 */
#ifndef REZIDIDAZI_C_REZIDIDAZI_H
#define REZIDIDAZI_C_REZIDIDAZI_H

#include <ReZididAzi/c/Base.h>
#include <ReZididAzi/c/Blowfish.h>
#include <ReZididAzi/c/Event.h>
#include <ReZididAzi/c/FileTool.h>
#include <ReZididAzi/c/LFSR.h>
#include <ReZididAzi/c/LogSink.h>
#include <ReZididAzi/c/LogStatus.h>
#include <ReZididAzi/c/Logger.h>
#include <ReZididAzi/c/MD5.h>
#include <ReZididAzi/c/Mutex.h>
#include <ReZididAzi/c/OSInformation.h>
#include <ReZididAzi/c/Result.h>
#include <ReZididAzi/c/Thread.h>
#include <ReZididAzi/c/Timer.h>

#endif
