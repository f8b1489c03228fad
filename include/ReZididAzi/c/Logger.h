/**
 * @file
 * @brief Logging through the library's Logger, for C.
 *
 * The first logger of the process (of the C or the C++ interface) loads
 * log4cxx from beside the library and applies its configuration; when that
 * fails, logging is off for the process and every logger is inert. Every
 * record also reaches the log sinks (LogSink.h). The caller formats the
 * message itself: the library takes finished text, never a format.
 */
#ifndef REZIDIDAZI_C_LOGGER_H
#define REZIDIDAZI_C_LOGGER_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/** A logger bound to one category. */
typedef struct rz_logger rz_logger;

/**
 * The priorities of a record, as log4cxx numbers its levels: the library's
 * own three, ERROR, WARN and INFO, and log4cxx's other three.
 */
enum rz_priority_level {
  RZ_PRIORITY_FATAL = 50000, /**< FATAL */
  RZ_PRIORITY_ERROR = 40000, /**< ERROR */
  RZ_PRIORITY_WARN = 30000,  /**< WARN */
  RZ_PRIORITY_INFO = 20000,  /**< INFO */
  RZ_PRIORITY_DEBUG = 10000, /**< DEBUG */
  RZ_PRIORITY_TRACE = 5000   /**< TRACE */
};

/** The configuration that the first logger of the process applies. */
enum rz_log_configuration {
  /** The file named by QV_LOG_CONFIG, else `<library folder>/log4cxx/default.logcfg`. */
  RZ_CONFIG_FROM_FILE = 0,
  /** The built-in rolling installer log. */
  RZ_CONFIG_INSTALLER_LOG = 1
};

/**
 * Makes a logger on a category.
 *
 * @param category The category (a log4cxx logger name), UTF-8.
 * @param configuration An rz_log_configuration value; it matters only to
 *        the first logger of the process.
 * @param logger Receives the handle; null on failure.
 * @return RZ_OK; RZ_INVALID_ARGUMENT for a null pointer or a configuration
 *         outside rz_log_configuration; RZ_UNSUPPORTED_CONVERSION.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_logger_create(const char* category, int configuration,
                                                  rz_logger** logger);

/**
 * Frees a logger, after the calls that other threads make with it.
 *
 * @param logger The handle; null does nothing.
 * @return RZ_OK, RZ_BAD_ADDRESS or RZ_STATE_ERROR.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_logger_free(rz_logger* logger);

/**
 * Whether a record at `level` would reach log4cxx: 0 while logging is off.
 *
 * @param logger The handle.
 * @param level An rz_priority_level value.
 * @return Nonzero when enabled; 0 for a handle that is not live or a level
 *         outside rz_priority_level.
 */
REZIDIDAZI_API int RZ_CALL rz_logger_is_priority_enabled(rz_logger* logger, int level);

/**
 * Writes one record: to log4cxx (the message alone; its layout adds time,
 * level and category) and to every log sink. An inert logger writes nothing
 * and reaches no sink.
 *
 * @param logger The handle.
 * @param level An rz_priority_level value.
 * @param file The source file for the sinks, UTF-8; null gives "".
 * @param line The source line for the sinks.
 * @param function The function name for the sinks, UTF-8; null gives "".
 * @param message The finished message, UTF-8; one longer than 1023 bytes
 *        is cut before the first character that does not fit.
 * @return RZ_OK; RZ_INVALID_ARGUMENT, RZ_BAD_ADDRESS or
 *         RZ_UNSUPPORTED_CONVERSION for a caller mistake.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_logger_log(rz_logger* logger, int level, const char* file,
                                               unsigned int line, const char* function,
                                               const char* message);

/**
 * Logs a failure at ERROR and returns its code, in one call: the record
 * reaches log4cxx when the logger is bound and every sink in any case, and
 * the calling thread's last result gets `code` with the message as its
 * description.
 *
 * @param logger The handle.
 * @param code The code to return.
 * @param file The source file for the sinks, UTF-8; null gives "".
 * @param line The source line for the sinks.
 * @param function The function name for the sinks, UTF-8; null gives "".
 * @param message The finished message, UTF-8; one longer than 1023 bytes
 *        is cut before the first character that does not fit.
 * @return `code` as the C++ `Result` reports it (259 as 0xFFFF, otherwise
 *         its low 16 bits); a caller mistake's code instead.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_logger_log_result(rz_logger* logger, rz_result code,
                                                      const char* file, unsigned int line,
                                                      const char* function, const char* message);

RZ_C_END

#endif
