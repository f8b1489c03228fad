"""The C interface bound from another language: Python's ctypes drives the
library named by the first argument through the C headers' rules (handles,
codes, text out, callbacks on library threads)."""
import ctypes
import hashlib
import sys
import unittest

LIBRARY = None

RZ_OK, RZ_BAD_ADDRESS, RZ_BUFFER_TOO_SMALL, RZ_INVALID_ARGUMENT = 0x0, 0x3, 0x4, 0x12
RZ_TIMEOUT, RZ_UNSUPPORTED_CONVERSION, RZ_STATE_ERROR = 0x1E, 0x23, 0x1C
RZ_PRIORITY_ERROR = 40000
RZ_INFINITE = 0xFFFFFFFF

SINK = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_uint,
                        ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p)
BODY = ctypes.CFUNCTYPE(ctypes.c_uint, ctypes.c_void_p, ctypes.c_void_p)
HANDLE = ctypes.c_void_p


def declare(library):
    """The prototypes, as the C headers give them."""
    signatures = {
        "rz_result_name": (ctypes.c_char_p, [ctypes.c_uint]),
        "rz_last_result": (ctypes.c_uint, []),
        "rz_last_result_description": (ctypes.c_uint, [ctypes.c_char_p, ctypes.c_size_t,
                                                        ctypes.POINTER(ctypes.c_size_t)]),
        "rz_mutex_create": (ctypes.c_uint, [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(HANDLE)]),
        "rz_mutex_wait": (ctypes.c_uint, [HANDLE, ctypes.c_uint]),
        "rz_mutex_release": (ctypes.c_uint, [HANDLE]),
        "rz_mutex_free": (ctypes.c_uint, [HANDLE]),
        "rz_logger_create": (ctypes.c_uint, [ctypes.c_char_p, ctypes.c_int,
                                             ctypes.POINTER(HANDLE)]),
        "rz_logger_log_result": (ctypes.c_uint, [HANDLE, ctypes.c_uint, ctypes.c_char_p,
                                                 ctypes.c_uint, ctypes.c_char_p,
                                                 ctypes.c_char_p]),
        "rz_logger_free": (ctypes.c_uint, [HANDLE]),
        "rz_log_sink_create": (ctypes.c_uint, [SINK, ctypes.c_void_p, ctypes.POINTER(HANDLE)]),
        "rz_log_sink_free": (ctypes.c_uint, [HANDLE]),
        "rz_thread_create": (ctypes.c_uint, [ctypes.c_char_p, ctypes.c_uint, ctypes.c_int, BODY,
                                             ctypes.c_void_p, ctypes.POINTER(HANDLE)]),
        "rz_thread_start": (ctypes.c_uint, [HANDLE]),
        "rz_thread_wait": (ctypes.c_uint, [HANDLE, ctypes.c_uint]),
        "rz_thread_exit_code": (ctypes.c_uint, [HANDLE]),
        "rz_thread_id": (ctypes.c_uint, [HANDLE]),
        "rz_thread_current_id": (ctypes.c_uint, []),
        "rz_thread_free": (ctypes.c_uint, [HANDLE]),
        "rz_md5_digest": (ctypes.c_uint, [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p,
                                          ctypes.c_size_t]),
        "rz_lfsr_generate": (ctypes.c_uint, [ctypes.c_char_p, ctypes.c_uint64, ctypes.c_ubyte]),
        "rz_lfsr_validate": (ctypes.c_uint, [ctypes.c_char_p, ctypes.c_uint64,
                                             ctypes.POINTER(ctypes.c_int)]),
        "rz_os_version": (ctypes.c_uint, [ctypes.c_char_p, ctypes.c_size_t,
                                          ctypes.POINTER(ctypes.c_size_t)]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments


def text_out(function, *arguments):
    """Asks the size first, then fetches the text, as the headers describe."""
    needed = ctypes.c_size_t(0)
    code = function(*arguments, None, 0, ctypes.byref(needed))
    assert code == RZ_BUFFER_TOO_SMALL, code
    buffer = ctypes.create_string_buffer(needed.value)
    assert function(*arguments, buffer, needed.value, None) == RZ_OK
    return buffer.value.decode("utf-8")


class CInterfaceFromPython(unittest.TestCase):
    def test_result_names(self):
        self.assertEqual(LIBRARY.rz_result_name(RZ_TIMEOUT), b"TIMEOUT")
        self.assertEqual(LIBRARY.rz_result_name(259), b"Pending")
        self.assertEqual(LIBRARY.rz_result_name(0x29), b"Unknown result code")

    def test_mutex_and_mistakes(self):
        mutex = HANDLE()
        created = ctypes.c_int(-1)
        self.assertEqual(LIBRARY.rz_mutex_create(None, ctypes.byref(created),
                                                 ctypes.byref(mutex)), RZ_OK)
        self.assertEqual(created.value, 1)
        self.assertEqual(LIBRARY.rz_mutex_wait(mutex, 0), RZ_OK)
        self.assertEqual(LIBRARY.rz_mutex_release(mutex), RZ_OK)
        self.assertEqual(LIBRARY.rz_mutex_release(mutex), RZ_STATE_ERROR)
        self.assertEqual(LIBRARY.rz_mutex_free(mutex), RZ_OK)
        self.assertEqual(LIBRARY.rz_mutex_wait(mutex, 0), RZ_BAD_ADDRESS)
        self.assertEqual(LIBRARY.rz_mutex_wait(None, 0), RZ_INVALID_ARGUMENT)
        self.assertEqual(LIBRARY.rz_mutex_create(b"\xff", None, ctypes.byref(mutex)),
                         RZ_UNSUPPORTED_CONVERSION)
        self.assertIsNone(mutex.value)
        description = text_out(LIBRARY.rz_last_result_description)
        self.assertIn("rz_mutex_create", description)

    def test_sink_receives_a_record_logged_on_a_library_thread(self):
        records = []

        def keep(context, level, file, line, function, category, message):
            records.append((level, file, line, function, category, message,
                            LIBRARY.rz_thread_current_id()))

        callback = SINK(keep)
        sink, logger, thread = HANDLE(), HANDLE(), HANDLE()
        self.assertEqual(LIBRARY.rz_log_sink_create(callback, None, ctypes.byref(sink)), RZ_OK)
        self.assertEqual(LIBRARY.rz_logger_create(b"Python", 0, ctypes.byref(logger)), RZ_OK)

        def body(handle, context):
            return LIBRARY.rz_logger_log_result(logger, RZ_TIMEOUT, b"binding.py", 3, b"body",
                                                "caf\u00e9".encode("utf-8"))

        worker = BODY(body)
        self.assertEqual(LIBRARY.rz_thread_create(b"py", 3, 0, worker, None,
                                                  ctypes.byref(thread)), RZ_OK)
        self.assertEqual(LIBRARY.rz_thread_start(thread), RZ_OK)
        self.assertEqual(LIBRARY.rz_thread_wait(thread, RZ_INFINITE), RZ_OK)
        self.assertEqual(LIBRARY.rz_thread_exit_code(thread), RZ_TIMEOUT)
        ours = [r for r in records if r[4] == b"Python"]
        self.assertEqual(ours, [(RZ_PRIORITY_ERROR, b"binding.py", 3, b"body", b"Python",
                                 "caf\u00e9".encode("utf-8"), LIBRARY.rz_thread_id(thread))])
        self.assertEqual(LIBRARY.rz_thread_free(thread), RZ_OK)
        self.assertEqual(LIBRARY.rz_logger_free(logger), RZ_OK)
        self.assertEqual(LIBRARY.rz_log_sink_free(sink), RZ_OK)

    def test_md5_matches_hashlib(self):
        digest = ctypes.create_string_buffer(16)
        for data in (b"", b"abc", bytes(range(256)) * 41):
            self.assertEqual(LIBRARY.rz_md5_digest(data, len(data), digest, 16), RZ_OK)
            self.assertEqual(digest.raw, hashlib.md5(data).digest())

    def test_lfsr_round_trip(self):
        pattern = ctypes.create_string_buffer(1000)
        valid = ctypes.c_int(-1)
        self.assertEqual(LIBRARY.rz_lfsr_generate(pattern, 1000, 0x5A), RZ_OK)
        self.assertEqual(pattern.raw[:4], b"\x5a\xad\xc0\xe0")
        self.assertEqual(LIBRARY.rz_lfsr_validate(pattern, 1000, ctypes.byref(valid)), RZ_OK)
        self.assertEqual(valid.value, 1)

    def test_text_out(self):
        version = text_out(LIBRARY.rz_os_version)
        self.assertTrue(version)
        short = ctypes.create_string_buffer(b"xx", 2)
        needed = ctypes.c_size_t(0)
        self.assertEqual(LIBRARY.rz_os_version(short, 2, ctypes.byref(needed)),
                         RZ_BUFFER_TOO_SMALL)
        self.assertEqual(short.raw[0], 0)
        self.assertEqual(needed.value, len(version.encode("utf-8")) + 1)


if __name__ == "__main__":
    LIBRARY = ctypes.CDLL(sys.argv.pop(1))
    declare(LIBRARY)
    unittest.main()
