/**
 * @file
 * @brief RFC 1321 message digests through the platform's digest library,
 * for C: a digest in pieces, or of one buffer at once.
 *
 * The digest functions come from the platform's digest library (Cryptdll.dll
 * on Windows, libcrypto.so.3 elsewhere), loaded while digests exist.
 */
#ifndef REZIDIDAZI_C_MD5_H
#define REZIDIDAZI_C_MD5_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/** The bytes of a digest. */
#define RZ_MD5_DIGEST_SIZE 16

/** A digest in progress. */
typedef struct rz_md5 rz_md5;

/**
 * Makes a digest object; rz_md5_init() starts a digest.
 *
 * @param md5 Receives the handle; null on failure.
 * @return RZ_OK or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_md5_create(rz_md5** md5);

/**
 * Frees a digest object.
 *
 * @param md5 The handle; null does nothing.
 * @return RZ_OK, RZ_BAD_ADDRESS or RZ_STATE_ERROR.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_md5_free(rz_md5* md5);

/**
 * Starts a digest, also over one in progress.
 *
 * @param md5 The handle.
 * @return RZ_OK, or RZ_INSTALLATION_ERROR when the platform's digest
 *         functions are not available.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_md5_init(rz_md5* md5);

/**
 * Absorbs bytes into the digest that rz_md5_init() started.
 *
 * @param md5 The handle.
 * @param data The bytes; may be null when `length` is 0.
 * @param length How many.
 * @return RZ_OK; RZ_STATE_ERROR when no digest is started (no successful
 *         rz_md5_init() since the last rz_md5_final()).
 */
REZIDIDAZI_API rz_result RZ_CALL rz_md5_update(rz_md5* md5, const void* data, size_t length);

/**
 * Finishes the digest and writes its 16 bytes, in RFC 1321 order. A new
 * digest then needs rz_md5_init().
 *
 * @param md5 The handle.
 * @param digest Receives the digest.
 * @param size The bytes that `digest` holds, at least RZ_MD5_DIGEST_SIZE.
 * @return RZ_OK; RZ_STATE_ERROR when no digest is started;
 *         RZ_BUFFER_TOO_SMALL (the digest is then not finished).
 */
REZIDIDAZI_API rz_result RZ_CALL rz_md5_final(rz_md5* md5, unsigned char* digest, size_t size);

/**
 * The digest of one buffer.
 *
 * @param data The bytes; may be null when `length` is 0.
 * @param length How many.
 * @param digest Receives the digest.
 * @param size The bytes that `digest` holds, at least RZ_MD5_DIGEST_SIZE.
 * @return RZ_OK; RZ_INSTALLATION_ERROR; RZ_BUFFER_TOO_SMALL.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_md5_digest(const void* data, size_t length,
                                               unsigned char* digest, size_t size);

RZ_C_END

#endif
