/**
 * @file
 * @brief Receivers of every log record, for C: a callback with a context.
 */
#ifndef REZIDIDAZI_C_LOGSINK_H
#define REZIDIDAZI_C_LOGSINK_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/** A registered log sink. */
typedef struct rz_log_sink rz_log_sink;

/**
 * Receives one record, on the thread that logs it; the texts are valid only
 * during the call. Several threads may be inside it at once.
 *
 * The rules of the C++ `LogSink::Write`: it must not log nor make a logger
 * (a record logged from inside it reaches no sink), nor throw or jump out.
 * It may make sinks (they receive the next records, not this one) and free
 * sinks, its own included; a sink freed there gets no further call. Freeing
 * a sink waits for the calls of its callback that other threads are running,
 * so never free a sink while holding a lock that its callback takes, and
 * never let two threads, each inside a callback, free each other's sink.
 *
 * @param context The context given to rz_log_sink_create().
 * @param level The record's rz_priority_level.
 * @param file The source file.
 * @param line The source line.
 * @param function The function name.
 * @param category The logger's category.
 * @param message The message, at most 1023 bytes.
 */
typedef void(RZ_CALL* rz_log_sink_callback)(void* context, int level, const char* file,
                                            unsigned int line, const char* function,
                                            const char* category, const char* message);

/**
 * Registers a sink: from the return of this call to the start of
 * rz_log_sink_free() it receives every record that a logger writes, after
 * the sinks registered before it, also when log4cxx is absent.
 *
 * @param callback The receiver.
 * @param context Passed to the callback unchanged; not owned.
 * @param sink Receives the handle; null on failure.
 * @return RZ_OK or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_log_sink_create(rz_log_sink_callback callback, void* context,
                                                    rz_log_sink** sink);

/**
 * Unregisters and frees a sink; returns once no other thread is inside its
 * callback.
 *
 * @param sink The handle; null does nothing.
 * @return RZ_OK, RZ_BAD_ADDRESS or RZ_STATE_ERROR.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_log_sink_free(rz_log_sink* sink);

RZ_C_END

#endif
