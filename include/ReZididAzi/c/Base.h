/**
 * @file
 * @brief The C interface's common ground: the calling convention, the result
 * type, and the rules that every C function follows.
 *
 * The C interface stands beside the C++ one and calls into it. It can be
 * used from any C or C++ compiler of the platform (on Windows also from one
 * that does not share the library's C++ runtime), and from any language that
 * can call C:
 *
 * - Objects are opaque handles made by an `rz_..._create` function and given
 *   back to its `rz_..._free` function. A handle is a key into the library's
 *   handle table, never a pointer to be read: a handle that was freed, that
 *   was never made, or that belongs to another family is recognised.
 * - Text in is UTF-8, NUL-terminated. File names on Linux are the file
 *   system's bytes and are passed on as they are.
 * - Text out goes into a buffer of the caller (see @ref rz_text_out).
 * - Fallible functions return an ::rz_result, a result code with the values
 *   and names of the C++ `Result` codes (`RZ_OK` is `OK`, 0). The C++
 *   `Result` behind it, its operating-system code and its description, is
 *   kept for the calling thread (rz_last_result_description()).
 * - No exception and no allocation crosses the interface: whatever the
 *   library allocates, it frees.
 * - Every function uses the C calling convention (`__cdecl` on Windows) and
 *   is exported under its bare name.
 *
 * @section rz_caller_mistakes Caller mistakes
 * A mistake of the caller never crashes the library; it returns one of these
 * codes and changes nothing:
 * - `RZ_INVALID_ARGUMENT`: a null handle, a null pointer where one is
 *   required, a null buffer with a non-zero size, a value outside its range.
 * - `RZ_BAD_ADDRESS`: a handle that is not a live handle of the function's
 *   family (freed already, never made, or of another family).
 * - `RZ_UNSUPPORTED_CONVERSION`: text that is not well-formed UTF-8.
 * - `RZ_STATE_ERROR`: a call that would wait for itself: freeing a handle
 *   that a call of the same thread is using, freeing, starting or waiting
 *   for a thread from its own body, cancelling or freeing a timer from its
 *   own callback.
 * Besides these, `RZ_NOT_ENOUGH_MEMORY` says that the library could not
 * allocate (or its handle table is full), and `RZ_UNEXPECTED_EXCEPTION` that
 * the C++ code raised an exception, which the C function caught.
 *
 * Functions that answer a question with an `int` (nonzero for yes) answer 0
 * for a handle that is not live, unless they say otherwise.
 *
 * @section rz_text_out Text out
 * A function that hands out text takes `char* buffer, size_t size, size_t*
 * needed`. When the text and its NUL fit in `size` bytes, it is written and
 * the function returns `RZ_OK`; otherwise it returns `RZ_BUFFER_TOO_SMALL`
 * and leaves an empty text in the buffer (when `size` is not 0). Either way,
 * when `needed` is not null, `*needed` receives the bytes that the text takes
 * with its NUL. `buffer` may be null only with `size` 0, which asks for the
 * size alone.
 *
 * @section rz_handles Handles and threads
 * A handle may be used from any thread, as its C++ class may. Freeing a
 * handle waits for the calls that other threads are making with it to
 * return, so a handle must not be freed while another thread waits on it
 * without a time limit for something that only the freeing thread would do.
 */
#ifndef REZIDIDAZI_C_BASE_H
#define REZIDIDAZI_C_BASE_H

#include <ReZididAzi/Export.h>

#include <stddef.h>
#include <stdint.h>

/** The calling convention of every C function and callback. */
#if defined(_WIN32)
#define RZ_CALL __cdecl
#else
#define RZ_CALL
#endif

/** Opens and closes the C declarations for a C++ compiler. */
#ifdef __cplusplus
#define RZ_C_BEGIN extern "C" {
#define RZ_C_END }
#else
#define RZ_C_BEGIN
#define RZ_C_END
#endif

/** A result code; see rz_result_code for the values. */
typedef unsigned int rz_result;

/** A timeout that never runs out, for every wait that takes milliseconds. */
#define RZ_INFINITE 0xFFFFFFFFu

#endif
