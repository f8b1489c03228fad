/**
 * @file
 * @brief File and path services, for C: copying a file, testing for,
 * creating and listing a directory, known folders, the temporary and
 * documents folders, the local date as text, the shape of a GUID.
 *
 * Paths are UTF-8 on Windows, where they reach the system's wide calls, so
 * any name the system can hold can be given; on Linux they are the file
 * system's bytes and are passed on as they are, and the names handed out are
 * such bytes too (UTF-8 when the file system's names are). None of these
 * functions logs.
 */
#ifndef REZIDIDAZI_C_FILETOOL_H
#define REZIDIDAZI_C_FILETOOL_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/** A listing of one directory. */
typedef struct rz_dir_enumerator rz_dir_enumerator;

/**
 * Known folders, by their Windows CSIDL numbers (on Linux the XDG folders
 * that stand for them).
 */
enum rz_known_folder {
  RZ_FOLDER_DESKTOP = 0x00,           /**< The desktop. */
  RZ_FOLDER_DOCUMENTS = 0x05,         /**< The user's documents (CSIDL_PERSONAL). */
  RZ_FOLDER_MUSIC = 0x0D,             /**< The user's music. */
  RZ_FOLDER_VIDEOS = 0x0E,            /**< The user's videos. */
  RZ_FOLDER_DESKTOP_DIRECTORY = 0x10, /**< The desktop's folder. */
  RZ_FOLDER_TEMPLATES = 0x15,         /**< The user's templates. */
  RZ_FOLDER_APPDATA = 0x1A,           /**< The roaming application data. */
  RZ_FOLDER_LOCAL_APPDATA = 0x1C,     /**< The local application data. */
  RZ_FOLDER_COMMON_APPDATA = 0x23,    /**< The application data of all users. */
  RZ_FOLDER_PICTURES = 0x27,          /**< The user's pictures. */
  RZ_FOLDER_PROFILE = 0x28            /**< The user's home. */
};

/**
 * Copies every byte of a file into another, which is created or truncated.
 *
 * @param source The file to copy.
 * @param destination The file to write.
 * @return RZ_OK only when every byte arrived; RZ_CANNOT_OPEN_FILE when the
 *         source cannot be opened (the destination is then left alone);
 *         RZ_FILE_ERROR when the destination cannot be written or names the
 *         source; RZ_INVALID_ARGUMENT or RZ_UNSUPPORTED_CONVERSION.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_file_copy(const char* source, const char* destination);

/**
 * Whether a path names an existing directory.
 *
 * @param path The path.
 * @return RZ_OK for a directory; RZ_NOT_FOUND for a missing path, a file, or
 *         any failure of the query; RZ_INVALID_ARGUMENT or
 *         RZ_UNSUPPORTED_CONVERSION.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_dir_exists(const char* path);

/**
 * Creates one directory; its parent must exist.
 *
 * @param path The path.
 * @param created Receives nonzero when it was created, 0 when not (already
 *        there, parent missing, no access).
 * @return RZ_OK (whether or not it was created); RZ_INVALID_ARGUMENT or
 *         RZ_UNSUPPORTED_CONVERSION.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_dir_create(const char* path, int* created);

/**
 * Makes a directory listing; rz_dir_enumerator_open() starts it.
 *
 * @param enumerator Receives the handle; null on failure.
 * @return RZ_OK or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_dir_enumerator_create(rz_dir_enumerator** enumerator);

/**
 * Frees a listing, closing an open search.
 *
 * @param enumerator The handle; null does nothing.
 * @return RZ_OK, RZ_BAD_ADDRESS or RZ_STATE_ERROR.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_dir_enumerator_free(rz_dir_enumerator* enumerator);

/**
 * Starts listing a directory (a search still open is closed first): its
 * entries come in the order the system gives them, "." and ".."
 * included.
 *
 * @param enumerator The handle.
 * @param directory The directory.
 * @param extension Null for every entry; otherwise the names that end in
 *        "." and the extension (on Linux case-sensitively, on Windows by the
 *        system's rule for "*.<extension>").
 * @return RZ_OK, also when nothing matches; RZ_NOT_FOUND when the directory
 *         cannot be listed; RZ_INVALID_ARGUMENT or RZ_UNSUPPORTED_CONVERSION.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_dir_enumerator_open(rz_dir_enumerator* enumerator,
                                                        const char* directory,
                                                        const char* extension);

/**
 * The next entry's bare name, as text out. A name that does not fit stays
 * the next one, so that a call with a larger buffer gets it.
 *
 * @param enumerator The handle.
 * @param buffer Receives the name; may be null when `size` is 0.
 * @param size The bytes that `buffer` holds.
 * @param needed Receives the bytes the name takes with its NUL; may be null.
 * @return RZ_OK; RZ_NO_MORE_ENTRY at the end (the buffer is left alone);
 *         RZ_BUFFER_TOO_SMALL; RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_dir_enumerator_next(rz_dir_enumerator* enumerator, char* buffer,
                                                        size_t size, size_t* needed);

/**
 * Ends the search.
 *
 * @param enumerator The handle.
 * @return RZ_OK, or RZ_NOT_INITIALIZED when none is open (never opened,
 *         closed already, or an open that found nothing or failed).
 */
REZIDIDAZI_API rz_result RZ_CALL rz_dir_enumerator_close(rz_dir_enumerator* enumerator);

/**
 * Whether a text has the GUID shape 8-4-4-4-12 of hexadecimal digits, either
 * case, without braces or white space.
 *
 * @param text The text; null is no GUID.
 * @return Nonzero for a GUID.
 */
REZIDIDAZI_API int RZ_CALL rz_guid_is_valid(const char* text);

/**
 * The current local time as the 24 characters "Www Mmm DD hh:mm:ss YYYY",
 * for example "Tue Mar 05 14:07:09 2024", as text out (25 bytes with the
 * NUL); empty when the time cannot be read.
 *
 * @param buffer Receives the text; may be null when `size` is 0.
 * @param size The bytes that `buffer` holds.
 * @param needed Receives the bytes the text takes with its NUL; may be null.
 * @return RZ_OK, RZ_BUFFER_TOO_SMALL or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_date_time(char* buffer, size_t size, size_t* needed);

/**
 * Builds `<known folder>[<sep><subfolder>][<sep><file name>]` as text out,
 * creating the known folder and the subfolder (one level) when missing. When
 * the folder cannot be resolved, the text is the file name alone, or empty.
 *
 * @param folder An rz_known_folder value (any CSIDL number).
 * @param subfolder A subfolder; may be null.
 * @param file_name A file name; may be null.
 * @param buffer Receives the path; may be null when `size` is 0.
 * @param size The bytes that `buffer` holds.
 * @param needed Receives the bytes the path takes with its NUL; may be null.
 * @return RZ_OK, RZ_BUFFER_TOO_SMALL, RZ_INVALID_ARGUMENT or
 *         RZ_UNSUPPORTED_CONVERSION.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_path_get(int folder, const char* subfolder,
                                             const char* file_name, char* buffer, size_t size,
                                             size_t* needed);

/**
 * The temporary folder with a trailing separator, as text out; empty when
 * the system cannot name one.
 *
 * @param buffer Receives the path; may be null when `size` is 0.
 * @param size The bytes that `buffer` holds.
 * @param needed Receives the bytes the path takes with its NUL; may be null.
 * @return RZ_OK, RZ_BUFFER_TOO_SMALL or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_temp_dir(char* buffer, size_t size, size_t* needed);

/**
 * The user's documents folder without a trailing separator, as text out;
 * empty when it cannot be determined.
 *
 * @param buffer Receives the path; may be null when `size` is 0.
 * @param size The bytes that `buffer` holds.
 * @param needed Receives the bytes the path takes with its NUL; may be null.
 * @return RZ_OK, RZ_BUFFER_TOO_SMALL or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_user_home_dir(char* buffer, size_t size, size_t* needed);

RZ_C_END

#endif
