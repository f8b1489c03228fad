/**
 * @file
 * @brief The Blowfish handle functions, for C: ciphers kept under integer
 * handles in a process-wide table.
 *
 * These four functions are the C++ interface's own and have always had C
 * linkage; this header declares them for C. Blocks are 8 bytes; no
 * chaining.
 */
#ifndef REZIDIDAZI_C_BLOWFISH_H
#define REZIDIDAZI_C_BLOWFISH_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/**
 * Makes a cipher keyed from a password.
 *
 * @param password The password (its first 72 bytes matter); null asks on
 *        the console.
 * @return The cipher's handle.
 */
REZIDIDAZI_API int CreateBF(const char* password);

/**
 * Enciphers in place; unless `length` is a non-zero multiple of 8 nothing
 * is touched, and an unknown handle does nothing.
 *
 * @param handle The cipher.
 * @param data The bytes.
 * @param length How many.
 */
REZIDIDAZI_API void Encode(int handle, void* data, uint32_t length);

/**
 * Deciphers in place, as Encode() enciphers.
 *
 * @param handle The cipher.
 * @param data The bytes.
 * @param length How many.
 */
REZIDIDAZI_API void Decode(int handle, void* data, uint32_t length);

/**
 * Removes and destroys a cipher; an unknown handle does nothing.
 *
 * @param handle The cipher.
 */
REZIDIDAZI_API void DeleteBF(int handle);

RZ_C_END

#endif
