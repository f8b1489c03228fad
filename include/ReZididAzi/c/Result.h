/**
 * @file
 * @brief Result codes, their names and classes, and the last result of the
 * calling thread, for C.
 */
#ifndef REZIDIDAZI_C_RESULT_H
#define REZIDIDAZI_C_RESULT_H

#include <ReZididAzi/c/Base.h>

RZ_C_BEGIN

/**
 * The result codes: the names of the C++ `Result` codes with the prefix
 * `RZ_`, and the same values. Only the low 16 bits of a code carry meaning,
 * except 259, which means pending (0xFFFF). Every C function returns the code
 * as the C++ `Result` reports it.
 */
enum rz_result_code {
  RZ_OK = 0x0000,                           /**< OK */
  RZ_ABORTED = 0x0001,                      /**< ABORTED */
  RZ_ARGUMENT_TOO_LONG = 0x0002,            /**< ARGUMENT_TOO_LONG */
  RZ_BAD_ADDRESS = 0x0003,                  /**< BAD_ADDRESS */
  RZ_BUFFER_TOO_SMALL = 0x0004,             /**< BUFFER_TOO_SMALL */
  RZ_CANNOT_CREATE_EVENT = 0x0005,          /**< CANNOT_CREATE_EVENT */
  RZ_CANNOT_OPEN_FILE = 0x0006,             /**< CANNOT_OPEN_FILE */
  RZ_CANNOT_SET_EVENT = 0x0007,             /**< CANNOT_SET_EVENT */
  RZ_CONSTRUCTOR_FAILED = 0x0008,           /**< CONSTRUCTOR_FAILED */
  RZ_CORRUPTED_FILE = 0x0009,               /**< CORRUPTED_FILE */
  RZ_D3D_ERROR = 0x000A,                    /**< D3D_ERROR */
  RZ_DD_ERROR = 0x000B,                     /**< DD_ERROR */
  RZ_DEVICE_ERROR = 0x000C,                 /**< DEVICE_ERROR */
  RZ_DEVICE_RESET = 0x000D,                 /**< DEVICE_RESET */
  RZ_DRIVER_ERROR = 0x000E,                 /**< DRIVER_ERROR */
  RZ_EMPTY_SEQUENCE = 0x000F,               /**< EMPTY_SEQUENCE */
  RZ_FILE_ERROR = 0x0010,                   /**< FILE_ERROR */
  RZ_INTERNAL_ERROR = 0x0011,               /**< INTERNAL_ERROR */
  RZ_INVALID_ARGUMENT = 0x0012,             /**< INVALID_ARGUMENT */
  RZ_NETWORK_ERROR = 0x0013,                /**< NETWORK_ERROR */
  RZ_NO_AVAILABLE_DATA = 0x0014,            /**< NO_AVAILABLE_DATA */
  RZ_NO_MORE_ITEM = 0x0015,                 /**< NO_MORE_ITEM */
  RZ_NO_SELECTED_ITEM = 0x0016,             /**< NO_SELECTED_ITEM */
  RZ_NOT_CONNECTED = 0x0017,                /**< NOT_CONNECTED */
  RZ_NOT_ENOUGH_MEMORY = 0x0018,            /**< NOT_ENOUGH_MEMORY */
  RZ_NOT_FOUND = 0x0019,                    /**< NOT_FOUND */
  RZ_NOT_SUPPORTED = 0x001A,                /**< NOT_SUPPORTED */
  RZ_ERR_OVERFLOW = 0x001B,                 /**< ERR_OVERFLOW */
  RZ_STATE_ERROR = 0x001C,                  /**< STATE_ERROR */
  RZ_THREAD_ERROR = 0x001D,                 /**< THREAD_ERROR */
  RZ_TIMEOUT = 0x001E,                      /**< TIMEOUT */
  RZ_ERR_UNDERFLOW = 0x001F,                /**< ERR_UNDERFLOW */
  RZ_UNEXPECTED_ERROR = 0x0020,             /**< UNEXPECTED_ERROR */
  RZ_UNEXPECTED_EXCEPTION = 0x0021,         /**< UNEXPECTED_EXCEPTION */
  RZ_UNKNOWN_ERROR = 0x0022,                /**< UNKNOWN_ERROR */
  RZ_UNSUPPORTED_CONVERSION = 0x0023,       /**< UNSUPPORTED_CONVERSION */
  RZ_OPERATION_PENDING = 0x0024,            /**< OPERATION_PENDING */
  RZ_IMAGE_ERROR = 0x0025,                  /**< IMAGE_ERROR */
  RZ_CORRUPTED_IMAGE = 0x0026,              /**< CORRUPTED_IMAGE */
  RZ_MISSING_PACKETS = 0x0027,              /**< MISSING_PACKETS */
  RZ_RESYNC = 0x0028,                       /**< RESYNC */
  RZ_ADAPTER_ALREADY_CONNECTED = 0x0100,    /**< ADAPTER_ALREADY_CONNECTED */
  RZ_BAD_INSTALLATION = 0x0200,             /**< BAD_INSTALLATION */
  RZ_BAD_VERSION = 0x0201,                  /**< BAD_VERSION */
  RZ_BUSY = 0x0202,                         /**< BUSY */
  RZ_COM_ERROR = 0x0300,                    /**< COM_ERROR */
  RZ_CONFIG_MANAGER_ERROR = 0x0301,         /**< CONFIG_MANAGER_ERROR */
  RZ_CONNECTOR_IS_NOT_PRESENT = 0x0302,     /**< CONNECTOR_IS_NOT_PRESENT */
  RZ_CORRUPTED_DATA = 0x0303,               /**< CORRUPTED_DATA */
  RZ_CORRUPTED_NETWORK_CONFIG = 0x0304,     /**< CORRUPTED_NETWORK_CONFIG */
  RZ_CORRUPTED_PARAMETER = 0x0305,          /**< CORRUPTED_PARAMETER */
  RZ_DELETED_RESULT = 0x0400,               /**< DELETED_RESULT */
  RZ_DLL_ERROR = 0x0401,                    /**< DLL_ERROR */
  RZ_DRIVER_KEY_DOES_NOT_EXIST = 0x0402,    /**< DRIVER_KEY_DOES_NOT_EXIST */
  RZ_INSTALLATION_ERROR = 0x0500,           /**< INSTALLATION_ERROR */
  RZ_INVALID_DATA_FORMAT = 0x0501,          /**< INVALID_DATA_FORMAT */
  RZ_INVALID_DEVICE_ANSWER = 0x0502,        /**< INVALID_DEVICE_ANSWER */
  RZ_INVALID_IO_CTL_CODE = 0x0503,          /**< INVALID_IO_CTL_CODE */
  RZ_IP_HELPER_ERROR = 0x0504,              /**< IP_HELPER_ERROR */
  RZ_NETWORK_CONFIG_ERROR = 0x0600,         /**< NETWORK_CONFIG_ERROR */
  RZ_NETWORK_LINK_DOWN = 0x0601,            /**< NETWORK_LINK_DOWN */
  RZ_NO_MORE_ENTRY = 0x0603,                /**< NO_MORE_ENTRY */
  RZ_NOT_IMPLEMENTED = 0x0604,              /**< NOT_IMPLEMENTED */
  RZ_NOT_INITIALIZED = 0x0605,              /**< NOT_INITIALIZED */
  RZ_PARAMETER_KEY_DOES_NOT_EXIST = 0x0700, /**< PARAMETER_KEY_DOES_NOT_EXIST */
  RZ_REBOOT_NEEDED = 0x0800,                /**< REBOOT_NEEDED */
  RZ_REGISTRY_ACCESS_ERROR = 0x0801,        /**< REGISTRY_ACCESS_ERROR */
  RZ_REBOOT_AND_RECALL = 0x0802,            /**< REBOOT_AND_RECALL */
  RZ_SERVICE_CONTROL_ERROR = 0x0900,        /**< SERVICE_CONTROL_ERROR */
  RZ_SETUP_API_ERROR = 0x0901,              /**< SETUP_API_ERROR */
  RZ_STREAM_RESET = 0x0902,                 /**< STREAM_RESET */
  RZ_NO_DRIVER = 0x0903,                    /**< NO_DRIVER */
  RZ_GENICAM_XML_ERROR = 0x0904,            /**< GENICAM_XML_ERROR */
  RZ_CANT_READ_MANIFEST = 0x0905,           /**< CANT_READ_MANIFEST */
  RZ_TODO = 0x0A00,                         /**< TODO */
  RZ_TOO_MANY_RESENDS = 0x0B00,             /**< TOO_MANY_RESENDS */
  RZ_RESENDS_FAILURE = 0x0B01,              /**< RESENDS_FAILURE */
  RZ_AUTO_ABORTED = 0x0B02,                 /**< AUTO_ABORTED */
  RZ_TOO_MANY_CONSECUTIVE_RESENDS = 0x0B03, /**< TOO_MANY_CONSECUTIVE_RESENDS */
  RZ_GENERIC_ERROR = 0x4000,                /**< GENERIC_ERROR */
  RZ_INVALID_PARAMETER = 0x4001,            /**< INVALID_PARAMETER */
  RZ_CANCEL = 0x4002,                       /**< CANCEL */
  RZ_PENDING = 0xFFFF                       /**< Pending */
};

/**
 * The table name of a code: "OK", "TIMEOUT", "Pending" for 259 and 0xFFFF,
 * the name of the low 16 bits for any other code, or "Unknown result code".
 *
 * @param code Any code.
 * @return Static text that lives as long as the library is loaded; never null.
 */
REZIDIDAZI_API const char* RZ_CALL rz_result_name(rz_result code);

/**
 * Whether a code is OK: 0, or a value whose low 16 bits are 0.
 *
 * @param code Any code.
 * @return Nonzero when it is OK.
 */
REZIDIDAZI_API int RZ_CALL rz_result_is_ok(rz_result code);

/**
 * Whether a code is a success: OK or pending.
 *
 * @param code Any code.
 * @return Nonzero for a success.
 */
REZIDIDAZI_API int RZ_CALL rz_result_is_success(rz_result code);

/**
 * Whether a code is a failure: neither OK nor pending.
 *
 * @param code Any code.
 * @return Nonzero for a failure.
 */
REZIDIDAZI_API int RZ_CALL rz_result_is_failure(rz_result code);

/**
 * Whether a code is pending: 259, or a value whose low 16 bits are 0xFFFF.
 *
 * @param code Any code.
 * @return Nonzero when it is pending.
 */
REZIDIDAZI_API int RZ_CALL rz_result_is_pending(rz_result code);

/**
 * The code that the calling thread's last call returned, of the calls that
 * return an ::rz_result (the three rz_last_result functions excepted): RZ_OK
 * before the first.
 *
 * @return That code.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_last_result(void);

/**
 * The operating-system code of the calling thread's last result; 0 when it
 * carried none.
 *
 * @return That code.
 */
REZIDIDAZI_API unsigned int RZ_CALL rz_last_result_os_code(void);

/**
 * The description of the calling thread's last result (at most 1023 bytes,
 * empty when it had none), as text out. A caller mistake's description names
 * the function and the argument. Does not change the last result.
 *
 * @param buffer Receives the text; may be null when `size` is 0.
 * @param size The bytes that `buffer` holds.
 * @param needed Receives the bytes the text takes with its NUL; may be null.
 * @return RZ_OK, RZ_BUFFER_TOO_SMALL or RZ_INVALID_ARGUMENT.
 */
REZIDIDAZI_API rz_result RZ_CALL rz_last_result_description(char* buffer, size_t size,
                                                            size_t* needed);

RZ_C_END

#endif
