/**
 * @file
 * @brief Calls a C function after a delay, once or repeatedly, on a thread
 * of the process's timer pool.
 */
#ifndef REZIDIDAZI_C_TIMER_H
#define REZIDIDAZI_C_TIMER_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/** A timer. */
typedef struct rz_timer rz_timer;

/**
 * The function a timer calls, on a pool thread, never on the thread that
 * started it. A periodic call that lasts longer than the period overlaps the
 * next one, so it must tolerate running on two threads at once. It must not
 * cancel or free its own timer (those return RZ_STATE_ERROR there), nor throw
 * or jump out.
 *
 * @param context The context given to rz_timer_create().
 */
typedef void(RZ_CALL* rz_timer_callback)(void* context);

/**
 * Makes a timer; starts nothing. The first call comes `period` milliseconds
 * after rz_timer_start(); a periodic timer calls again every `period`
 * milliseconds until cancelled. Period 0 gives one call at once, periodic or
 * not.
 *
 * @param period Milliseconds.
 * @param periodic Nonzero to repeat.
 * @param callback The function to call.
 * @param context Passed to the callback unchanged; not owned.
 * @param timer Receives the handle; null on failure.
 * @return RZ_OK or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_timer_create(unsigned int period, int periodic,
                                                 rz_timer_callback callback, void* context,
                                                 rz_timer** timer);

/**
 * Cancels an armed timer (waiting for a running call to return) and frees
 * it.
 *
 * @param timer The handle; null does nothing.
 * @return RZ_OK; RZ_BAD_ADDRESS; RZ_STATE_ERROR from the timer's own
 *         callback.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_timer_free(rz_timer* timer);

/**
 * Arms the timer.
 *
 * @param timer The handle.
 * @return RZ_OK; RZ_STATE_ERROR, changing nothing, when it is armed already;
 *         RZ_NOT_INITIALIZED when the platform refused.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_timer_start(rz_timer* timer);

/**
 * Disarms the timer, waiting for a running call to return; no call starts
 * after it has returned.
 *
 * @param timer The handle.
 * @return RZ_OK; RZ_NOT_INITIALIZED when it was not armed; RZ_STATE_ERROR
 *         from the timer's own callback.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_timer_cancel(rz_timer* timer);

/**
 * Whether the timer is armed: from a successful start until it is cancelled,
 * also after the single call of a one-shot timer.
 *
 * @param timer The handle.
 * @return Nonzero when armed.
 */
REZIDIDAZI_API int RZ_CALL rz_timer_is_valid(rz_timer* timer);

RZ_C_END

#endif
