/**
 * @file
 * @brief Why logging is on or off, for C: the report that `rztool doctor`
 * prints.
 */
#ifndef REZIDIDAZI_C_LOGSTATUS_H
#define REZIDIDAZI_C_LOGSTATUS_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/**
 * The logging state of the process as `rztool doctor` prints it, as text
 * out: one "name value" row a line (the library folder, log4cxx and its
 * binding, the configuration, the root logger, the system line, whether
 * logging is on, the findings, the verdict). A snapshot: it starts nothing,
 * so make a logger first to see the outcome of the start sequence.
 *
 * @param buffer Receives the text; may be null when `size` is 0.
 * @param size The bytes that `buffer` holds.
 * @param needed Receives the bytes the text takes with its NUL; may be null.
 * @param healthy Receives nonzero when logging is on, the root logger has an
 *        appender and nothing was found (the verdict "ok"); may be null.
 * @return RZ_OK, RZ_BUFFER_TOO_SMALL or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_log_status_report(char* buffer, size_t size, size_t* needed,
                                                      int* healthy);

RZ_C_END

#endif
