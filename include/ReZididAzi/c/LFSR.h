/**
 * @file
 * @brief Reproducible byte patterns from a one-byte start value, and their
 * check, for C.
 *
 * The pattern is the low byte of a 16-bit right-shifting (Galois) register
 * with feedback mask 0x8016, one step per byte, starting from 0xFF00 with the
 * start value in its low byte; its first byte is the start value and it
 * repeats every 65535 bytes.
 */
#ifndef REZIDIDAZI_C_LFSR_H
#define REZIDIDAZI_C_LFSR_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/**
 * Fills a buffer with the pattern of a start value.
 *
 * @param buffer The bytes to fill; may be null when `size` is 0.
 * @param size How many.
 * @param start The start value.
 * @return RZ_OK or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_lfsr_generate(unsigned char* buffer, uint64_t size,
                                                  unsigned char start);

/**
 * Whether a buffer holds a pattern from its beginning, the start value read
 * from its first byte. An empty buffer does.
 *
 * @param buffer The bytes; may be null when `size` is 0.
 * @param size How many.
 * @param is_pattern Receives nonzero for a pattern.
 * @return RZ_OK or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_lfsr_validate(const unsigned char* buffer, uint64_t size,
                                                  int* is_pattern);

RZ_C_END

#endif
