// File-system names where the system's names are bytes (POSIX): decoded
// without loss, so that a name that is not UTF-8 still opens its file.
//
// Well-formed UTF-8 decodes as usual; each byte 0xNN of an ill-formed
// sequence becomes the lone surrogate U+DCNN (U+DC80 to U+DCFF), and encodes
// back to that byte, as Python's "surrogateescape" does. Every other text of
// the library keeps the one-U+FFFD rule.
#ifndef REZIDIDAZI_SRC_STRING_FILESYSTEMTEXT_H
#define REZIDIDAZI_SRC_STRING_FILESYSTEMTEXT_H

#include <ReZididAzi/String.h>

#include <cstddef>
#include <string>

namespace ReZididAzi::detail {

// Bytes to wide text, the bytes of ill-formed sequences escaped.
std::wstring DecodeFileSystemName(const char* bytes, std::size_t size);

// Wide text to bytes: an escape gives its byte back; every other unit is
// UTF-8 (U+FFFD for another surrogate or a value above U+10FFFF).
std::string EncodeFileSystemName(const wchar_t* text, std::size_t size);

// The bytes that a String names: its narrow form as it stands while that is
// current and the wide form holds no escape; otherwise the encoding of its
// wide form. So a String made from bytes, and a name handed out by a listing
// with any copy or join of it, give the file system the bytes they came from.
// (A copy of a String made from bytes that are no UTF-8 holds U+FFFD.)
std::string FileSystemBytes(const String& text);

// Sets `name` to a name the system gave as bytes: the wide form alone when
// they are UTF-8, else both forms, the narrow one holding the bytes as they
// are and the wide one their escaped decoding. (A copy of a String keeps
// only its wide form, hence no return by value.)
void SetFileSystemName(String& name, const std::string& bytes);

}  // namespace ReZididAzi::detail

#endif
