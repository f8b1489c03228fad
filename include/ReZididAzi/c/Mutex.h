/**
 * @file
 * @brief The library's recursive, thread-owned Mutex, for C: unnamed, or
 * shared by name with every process of the user that opens the same name.
 *
 * An owner that ended while holding it (a thread that exited, a process that
 * was killed) is recovered by the next wait, which logs "Recovering dead
 * mutex" and returns RZ_OK.
 */
#ifndef REZIDIDAZI_C_MUTEX_H
#define REZIDIDAZI_C_MUTEX_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/** A mutex. */
typedef struct rz_mutex rz_mutex;

/**
 * Makes a mutex. The handle is made also when the platform refused the
 * lock: rz_mutex_is_valid() tells, and its waits fail.
 *
 * A name reaches the platform as the C++ `Mutex` passes it: on Windows
 * `CreateMutexA` reads it in the ANSI code page, so a name outside ASCII
 * names the same object only for callers that pass the same bytes.
 *
 * @param name The name, UTF-8; null for a mutex private to the process.
 * @param created Receives nonzero when this call made the lock (0 when the
 *        name existed or the platform refused); may be null.
 * @param mutex Receives the handle; null on failure.
 * @return RZ_OK; RZ_INVALID_ARGUMENT or RZ_UNSUPPORTED_CONVERSION.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_mutex_create(const char* name, int* created, rz_mutex** mutex);

/**
 * Frees a mutex, after the calls that other threads make with it; does not
 * release a hold of the calling thread.
 *
 * @param mutex The handle; null does nothing.
 * @return RZ_OK, RZ_BAD_ADDRESS or RZ_STATE_ERROR.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_mutex_free(rz_mutex* mutex);

/**
 * Whether the platform made the lock.
 *
 * @param mutex The handle.
 * @return Nonzero when valid.
 */
REZIDIDAZI_API int RZ_CALL rz_mutex_is_valid(rz_mutex* mutex);

/**
 * Waits for ownership (recursive: an owner may wait again).
 *
 * @param mutex The handle.
 * @param timeout Milliseconds; 0 tests once, RZ_INFINITE waits without limit.
 * @return RZ_OK (also after recovering a dead owner); RZ_TIMEOUT, logged at
 *         ERROR; RZ_UNEXPECTED_EXCEPTION with a description.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_mutex_wait(rz_mutex* mutex, unsigned int timeout);

/**
 * Gives up one level of ownership.
 *
 * @param mutex The handle.
 * @return RZ_OK; RZ_STATE_ERROR when the release failed (the calling thread
 *         does not own the mutex).
 */
REZIDIDAZI_API rz_result RZ_CALL rz_mutex_release(rz_mutex* mutex);

RZ_C_END

#endif
