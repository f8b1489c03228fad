/**
 * @file
 * @brief A named worker thread with a priority that runs a C function, and
 * the clocks and calls about the calling thread, for C.
 */
#ifndef REZIDIDAZI_C_THREAD_H
#define REZIDIDAZI_C_THREAD_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/** A worker thread. */
typedef struct rz_thread rz_thread;

/** The priority scale, from idle to time-critical. */
enum rz_thread_priority {
  RZ_THREAD_PRIORITY_IDLE = 0,         /**< Idle */
  RZ_THREAD_PRIORITY_LOWEST = 1,       /**< Lowest */
  RZ_THREAD_PRIORITY_BELOW_NORMAL = 2, /**< Below normal */
  RZ_THREAD_PRIORITY_NORMAL = 3,       /**< Normal */
  RZ_THREAD_PRIORITY_ABOVE_NORMAL = 4, /**< Above normal */
  RZ_THREAD_PRIORITY_HIGHEST = 5,      /**< Highest */
  RZ_THREAD_PRIORITY_TIME_CRITICAL = 6 /**< Time-critical */
};

/**
 * The body of a thread, run on the worker. It polls rz_thread_is_stopping()
 * with its own handle and returns when asked to stop; the code it returns is
 * the thread's exit code. It must not throw or jump out.
 *
 * @param thread The thread's handle.
 * @param context The context given to rz_thread_create().
 * @return The exit code.
 */
typedef rz_result(RZ_CALL* rz_thread_function)(rz_thread* thread, void* context);

/**
 * Makes a thread; starts nothing.
 *
 * @param name The thread's name, UTF-8, for logs and debuggers; may be null.
 * @param priority An rz_thread_priority value, applied by the worker when it
 *        starts.
 * @param enable_logging Nonzero: the thread logs its progress (INFO) and
 *        failures (ERROR) on "ReZididAzi" and its failures carry a
 *        description; 0: it logs nothing.
 * @param function The body.
 * @param context Passed to the body unchanged; not owned.
 * @param thread Receives the handle; null on failure.
 * @return RZ_OK; RZ_INVALID_ARGUMENT (also for a priority above
 *         RZ_THREAD_PRIORITY_TIME_CRITICAL); RZ_UNSUPPORTED_CONVERSION.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_thread_create(const char* name, unsigned int priority,
                                                  int enable_logging, rz_thread_function function,
                                                  void* context, rz_thread** thread);

/**
 * Asks a live worker to stop, waits for its end, and frees the thread.
 * While it waits, rz_thread_is_stopping() on this handle answers nonzero.
 *
 * @param thread The handle; null does nothing.
 * @return RZ_OK; RZ_BAD_ADDRESS; RZ_STATE_ERROR from the thread's own body.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_thread_free(rz_thread* thread);

/**
 * Starts a worker and returns once it runs. A previous worker whose body
 * still runs is waited for first (not asked to stop).
 *
 * @param thread The handle.
 * @return RZ_OK; RZ_THREAD_ERROR when the platform cannot start one;
 *         RZ_STATE_ERROR from the thread's own body.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_thread_start(rz_thread* thread);

/**
 * Asks a live worker to stop; returns at once.
 *
 * @param thread The handle.
 * @return RZ_OK, or RZ_THREAD_ERROR when no worker is alive.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_thread_stop(rz_thread* thread);

/**
 * Waits for the worker's end.
 *
 * @param thread The handle.
 * @param timeout Milliseconds; 0 tests once, RZ_INFINITE waits without limit.
 * @return RZ_OK (at once when there is no worker); RZ_TIMEOUT (not logged);
 *         RZ_UNEXPECTED_EXCEPTION; RZ_STATE_ERROR from the thread's own body.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_thread_wait(rz_thread* thread, unsigned int timeout);

/**
 * Whether the worker has started and its body has not returned.
 *
 * @param thread The handle.
 * @return Nonzero while it runs.
 */
REZIDIDAZI_API int RZ_CALL rz_thread_is_running(rz_thread* thread);

/**
 * Whether a stop was asked and the body has not returned yet: the body's
 * signal to return.
 *
 * @param thread The handle.
 * @return Nonzero when the body should return; nonzero also for a handle
 *         that is not live (or is being freed), so that a body ends.
 */
REZIDIDAZI_API int RZ_CALL rz_thread_is_stopping(rz_thread* thread);

/**
 * The last worker's exit code.
 *
 * @param thread The handle.
 * @return The code the body returned; RZ_STATE_ERROR while the body runs and
 *         when no exit code exists (never started, or the body failed).
 */
REZIDIDAZI_API rz_result RZ_CALL rz_thread_exit_code(rz_thread* thread);

/**
 * The stored priority.
 *
 * @param thread The handle.
 * @param priority Receives the rz_thread_priority value.
 * @return RZ_OK, or a caller mistake's code.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_thread_get_priority(rz_thread* thread, unsigned int* priority);

/**
 * Stores a priority and applies it to a worker that exists.
 *
 * @param thread The handle.
 * @param priority An rz_thread_priority value.
 * @return RZ_OK; RZ_INVALID_ARGUMENT above RZ_THREAD_PRIORITY_TIME_CRITICAL;
 *         RZ_THREAD_ERROR when the platform refuses it (the value stays
 *         stored).
 */
REZIDIDAZI_API rz_result RZ_CALL rz_thread_set_priority(rz_thread* thread, unsigned int priority);

/**
 * The platform id of the current or last worker.
 *
 * @param thread The handle.
 * @return The id; 0 when there is none, or for a handle that is not live.
 */
REZIDIDAZI_API unsigned int RZ_CALL rz_thread_id(rz_thread* thread);

/**
 * The platform id of the calling thread, in the same id space as
 * rz_thread_id().
 *
 * @return The id.
 */
REZIDIDAZI_API unsigned int RZ_CALL rz_thread_current_id(void);

/**
 * Suspends the calling thread.
 *
 * @param milliseconds How long.
 */
REZIDIDAZI_API void RZ_CALL rz_thread_sleep(unsigned int milliseconds);

/** Offers the rest of the calling thread's time slice to another thread. */
REZIDIDAZI_API void RZ_CALL rz_thread_yield(void);

/**
 * Milliseconds since the system started.
 *
 * @return The clock's value.
 */
REZIDIDAZI_API long long RZ_CALL rz_tick_count(void);

/**
 * Microseconds of the high-resolution counter; does not overflow.
 *
 * @return The clock's value.
 */
REZIDIDAZI_API long long RZ_CALL rz_tick_count_micro(void);

RZ_C_END

#endif
