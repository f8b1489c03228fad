/**
 * @file
 * @brief Event and Semaphore, for C: signals and counts that threads wait
 * for.
 */
#ifndef REZIDIDAZI_C_EVENT_H
#define REZIDIDAZI_C_EVENT_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/** An event: unnamed, private to the process. */
typedef struct rz_event rz_event;

/** A counting semaphore: unnamed, or shared by name between processes. */
typedef struct rz_semaphore rz_semaphore;

/**
 * Makes an event, not signalled. A manual-reset event stays signalled,
 * releasing every waiter, until rz_event_reset(); an automatic-reset one lets
 * exactly one wait succeed per rz_event_set().
 *
 * @param manual_reset Nonzero for manual reset.
 * @param event Receives the handle; null on failure.
 * @return RZ_OK or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_event_create(int manual_reset, rz_event** event);

/**
 * Frees an event, after the calls that other threads make with it.
 *
 * @param event The handle; null does nothing.
 * @return RZ_OK, RZ_BAD_ADDRESS or RZ_STATE_ERROR.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_event_free(rz_event* event);

/**
 * Signals the event.
 *
 * @param event The handle.
 * @return RZ_OK, or RZ_STATE_ERROR when the platform refused.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_event_set(rz_event* event);

/**
 * Makes the event not signalled.
 *
 * @param event The handle.
 * @return RZ_OK, or RZ_STATE_ERROR when the platform refused.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_event_reset(rz_event* event);

/**
 * Waits until the event is signalled.
 *
 * @param event The handle.
 * @param timeout Milliseconds; 0 tests once, RZ_INFINITE waits without limit.
 * @return RZ_OK; RZ_TIMEOUT (not logged); RZ_UNEXPECTED_EXCEPTION.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_event_wait(rz_event* event, unsigned int timeout);

/**
 * Makes a semaphore. The counts are taken as their low 32 bits, as signed
 * numbers; a maximum below 1, or an initial count outside 0 to the maximum,
 * makes a semaphore that is not valid. A named semaphore that exists already
 * keeps its own counts. The name reaches the platform as for rz_mutex_create().
 *
 * @param initial_count The units it holds at first.
 * @param maximum_count The most units it may hold.
 * @param name The name, UTF-8; null for a semaphore private to the process.
 * @param semaphore Receives the handle; null on failure.
 * @return RZ_OK; RZ_INVALID_ARGUMENT or RZ_UNSUPPORTED_CONVERSION.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_semaphore_create(uint64_t initial_count, uint64_t maximum_count,
                                                     const char* name, rz_semaphore** semaphore);

/**
 * Frees a semaphore, after the calls that other threads make with it.
 *
 * @param semaphore The handle; null does nothing.
 * @return RZ_OK, RZ_BAD_ADDRESS or RZ_STATE_ERROR.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_semaphore_free(rz_semaphore* semaphore);

/**
 * Whether the platform made the semaphore.
 *
 * @param semaphore The handle.
 * @return Nonzero when valid.
 */
REZIDIDAZI_API int RZ_CALL rz_semaphore_is_valid(rz_semaphore* semaphore);

/**
 * Adds one unit.
 *
 * @param semaphore The handle.
 * @return RZ_OK; RZ_STATE_ERROR when the release failed (the count is at its
 *         maximum, or the semaphore is not valid).
 */
REZIDIDAZI_API rz_result RZ_CALL rz_semaphore_release(rz_semaphore* semaphore);

/**
 * Takes one unit.
 *
 * @param semaphore The handle.
 * @param timeout Milliseconds; 0 tests once, RZ_INFINITE waits without limit.
 * @return RZ_OK; RZ_TIMEOUT (not logged); RZ_UNEXPECTED_EXCEPTION.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_semaphore_wait(rz_semaphore* semaphore, unsigned int timeout);

RZ_C_END

#endif
