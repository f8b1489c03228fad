/**
 * @file
 * @brief Queries of the operating system and its processes, for C. Every
 * query may be called from any thread at once.
 */
#ifndef REZIDIDAZI_C_OSINFORMATION_H
#define REZIDIDAZI_C_OSINFORMATION_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/** Which version a query is about. */
enum rz_version_type {
  /** As the platform reports it to this process; every value but 1 means this. */
  RZ_VERSION_TYPE_PERCEIVED = 0,
  /** As the system really is. */
  RZ_VERSION_TYPE_REAL = 1
};

/**
 * The logical processors online.
 *
 * @return Their number; 0 when the system cannot tell.
 */
REZIDIDAZI_API unsigned int RZ_CALL rz_os_cpu_count(void);

/**
 * The page size.
 *
 * @return Bytes; 0 when the system cannot tell.
 */
REZIDIDAZI_API unsigned int RZ_CALL rz_os_page_size(void);

/**
 * The name of the version of one type, as text out: on Windows "Windows
 * 10+", "Windows 8.1", ...; on Linux "<system> <release>".
 *
 * @param type An rz_version_type value.
 * @param buffer Receives the text; may be null when `size` is 0.
 * @param size The bytes that `buffer` holds.
 * @param needed Receives the bytes the text takes with its NUL; may be null.
 * @return RZ_OK, RZ_BUFFER_TOO_SMALL or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_os_version_name(int type, char* buffer, size_t size,
                                                    size_t* needed);

/**
 * The real version's name, followed by " (perceived as <name>)" when the
 * perceived one differs, as text out.
 *
 * @param buffer Receives the text; may be null when `size` is 0.
 * @param size The bytes that `buffer` holds.
 * @param needed Receives the bytes the text takes with its NUL; may be null.
 * @return RZ_OK, RZ_BUFFER_TOO_SMALL or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_os_version(char* buffer, size_t size, size_t* needed);

/**
 * Whether the perceived Windows version is at least XP service pack 2;
 * always 0 on Linux, as are the other version tests.
 *
 * @return Nonzero when it is.
 */
REZIDIDAZI_API int RZ_CALL rz_os_is_xp_sp2_or_greater(void);

/**
 * Whether the perceived Windows version is at least Vista.
 *
 * @return Nonzero when it is.
 */
REZIDIDAZI_API int RZ_CALL rz_os_is_vista_or_greater(void);

/**
 * Whether the perceived Windows version is at least 7.
 *
 * @return Nonzero when it is.
 */
REZIDIDAZI_API int RZ_CALL rz_os_is_7_or_greater(void);

/**
 * Whether the perceived Windows version is at least 8.
 *
 * @return Nonzero when it is.
 */
REZIDIDAZI_API int RZ_CALL rz_os_is_8_or_greater(void);

/**
 * Whether the Windows version of a type is at least 8.1.
 *
 * @param type An rz_version_type value.
 * @return Nonzero when it is.
 */
REZIDIDAZI_API int RZ_CALL rz_os_is_8_point_1_or_greater(int type);

/**
 * Whether the Windows version of a type is at least 10.
 *
 * @param type An rz_version_type value.
 * @return Nonzero when it is.
 */
REZIDIDAZI_API int RZ_CALL rz_os_is_10_or_greater(int type);

/**
 * Whether this is a 32-bit process on 64-bit Windows.
 *
 * @return Nonzero when it is; 0 on Linux.
 */
REZIDIDAZI_API int RZ_CALL rz_os_is_wow64(void);

/**
 * Whether the driver policies allow installing unsigned drivers; logs each
 * step on "ReZididAzi".
 *
 * @return Nonzero when they allow it.
 */
REZIDIDAZI_API int RZ_CALL rz_os_policies_allow_driver_installation(void);

/**
 * The calling process's id.
 *
 * @return The id, zero-extended.
 */
REZIDIDAZI_API long long RZ_CALL rz_process_current_id(void);

/**
 * Whether a process with that id exists and has not ended (a zombie has
 * ended). The id is read as its low 32 bits, as the platform's ids are 32-bit
 * numbers; one outside the platform's range is never running.
 *
 * @param pid The process id.
 * @return Nonzero while it runs.
 */
REZIDIDAZI_API int RZ_CALL rz_process_is_running(long long pid);

RZ_C_END

#endif
