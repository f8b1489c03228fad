// File and path services: copying a file, testing for and creating a
// directory, listing a directory, known folders, the temporary and documents
// folders, the local date as text, and the shape of a GUID. None of them logs;
// each reports through its return value alone. All may be called from any
// thread at once; one DirectoryEnumerator is used by one thread at a time.
//
// Each service that takes or returns a path has two forms, which differ only
// in the text of the path:
// - narrow text (const char*, std::string): on Windows in the ANSI code page,
//   through the system's A calls, as callers have always had it (a name
//   outside that code page cannot be reached); on Linux bytes as given.
// - String: any name the system can hold. On Windows through the wide calls.
//   On Linux, where names are bytes, through the bytes the String names: its
//   narrow form as it stands while that is current, else the UTF-8 of its
//   wide form, in which U+DC80 to U+DCFF stand for the bytes 0x80 to 0xFF.
// The names DirectoryEnumerator hands out and the paths the String forms
// return are such Strings: on Linux a name that is not UTF-8 keeps its bytes
// in the narrow form, and its wide form has U+DCNN for each byte 0xNN of an
// ill-formed sequence (as Python's "surrogateescape"), so the name, a copy of
// it, or a path joined from it reaches the same file. (Every other text of
// the library replaces ill-formed UTF-8 by U+FFFD.) Hand such names on to the
// String forms. A string literal picks the narrow form.
//
// Paths are joined with the platform's separator ('/' on Linux, '\' on
// Windows).
#ifndef REZIDIDAZI_FILETOOL_H
#define REZIDIDAZI_FILETOOL_H

#include <ReZididAzi/Export.h>
#include <ReZididAzi/Result.h>
#include <ReZididAzi/String.h>

#include <string>

namespace ReZididAzi {

// The file services that take no object state: copying, and testing for a
// directory.
class REZIDIDAZI_API FileTool {
 public:
  // Holds nothing; copies and moves are free.
  FileTool() = default;
  FileTool(const FileTool&) = default;
  FileTool(FileTool&&) = default;
  // Exported, as the interface has always offered them.
  FileTool& operator=(const FileTool&);
  FileTool& operator=(FileTool&&);

  // Copies every byte of `source` into `destination`, which is created or
  // truncated. CANNOT_OPEN_FILE when the source cannot be opened (missing,
  // a folder, no access): the destination is then left alone. FILE_ERROR
  // when the destination cannot be created, names the source itself (which
  // is left intact), or the copy stops short. OK only when every byte
  // arrived.
  static Result CopyFile2(const char* source, const char* destination);
  static Result CopyFile2(const String& source, const String& destination);
  // Each path in its own text, as the forms above take it.
  static Result CopyFile2(const String& source, const char* destination);
  static Result CopyFile2(const char* source, const String& destination);
  // OK when `path` names an existing directory; NOT_FOUND for a missing
  // path, a regular file, or any failure of the query.
  static Result DirExists(const char* path);
  static Result DirExists(const String& path);
};

// The private search state of a DirectoryEnumerator.
struct DirectoryEnumeratorData;

// Lists the entries of one directory, one bare name per call, in the order
// the operating system delivers them: "." and "..", subdirectories and
// hidden entries included.
class REZIDIDAZI_API DirectoryEnumerator {
 public:
  // Allocation failure throws std::bad_alloc.
  DirectoryEnumerator();
  // Closes an open search.
  virtual ~DirectoryEnumerator();
  DirectoryEnumerator(const DirectoryEnumerator&) = delete;
  DirectoryEnumerator& operator=(const DirectoryEnumerator&) = delete;

  // Starts a listing of `directory` (a path as the String forms take it); a
  // search still open is closed first.
  // Without `extension` every entry is listed; with one, the names that end
  // in "." and the extension (on Linux case-sensitively; on Windows by the
  // system's wildcard rule for "*.<extension>"). OK also when nothing
  // matches (the listing is then empty); NOT_FOUND when the directory
  // cannot be listed.
  Result Open(String& directory, String* extension);
  // Stores the next entry's name in `name`: OK, or NO_MORE_ENTRY with `name`
  // unchanged. A failure of the system while fetching ends the listing. The
  // name is the String form of a path part (see the top of this header).
  Result Next(String& name);
  // Ends the search: OK, or NOT_INITIALIZED when none is open (never
  // opened, already closed, or an Open that found nothing or failed).
  Result Close();

 private:
  DirectoryEnumeratorData* mData;
};

// True when `text` (not null) has the GUID shape 8-4-4-4-12 of hexadecimal
// digits, either case, without braces or white space, 36 characters. Each
// group of four is read as a scanner hexadecimal field, so it may also carry
// a sign or a 0x prefix within its four characters.
REZIDIDAZI_API bool ValidateGUID(const char* text);

// Creates one directory (its parent must exist): nonzero when it was
// created, 0 otherwise (already there, parent missing, no access).
REZIDIDAZI_API int CreateDir(const std::string& path);
REZIDIDAZI_API int CreateDir(const char* path);
REZIDIDAZI_API int CreateDir(const String& path);

// The current local time as the 24 characters "Www Mmm DD hh:mm:ss YYYY"
// (English names, day with a leading zero, 24-hour clock), NUL-terminated,
// for example "Tue Mar 05 14:07:09 2024". A buffer of fewer than 25
// characters receives as much of the text as fits, NUL-terminated; a size of
// 0 or less writes nothing. Empty text when the time cannot be read.
REZIDIDAZI_API void GetDateTime(char* buffer, int size);

// Builds <known folder>[<sep><subfolder>][<sep><fileName>] into `out`, for
// the known folder of CSIDL number `folder`, which is created when missing.
// The subfolder, when given, is created too (one level; an existing one is
// fine). When the folder cannot be resolved, `out` receives the file name
// alone, or an empty text without one. Nothing is written past `outSize`
// characters: a result that does not fit leaves an empty text (nothing at
// all when `outSize` is 0 or less).
REZIDIDAZI_API void GetPath(int folder, const char* subfolder, const char* fileName, char* out,
                            int outSize);
// The same with String parts (null for none) into `out`, without a size
// limit.
REZIDIDAZI_API void GetPath(int folder, const String* subfolder, const String* fileName,
                            String& out);

// The temporary folder with a trailing separator; empty when the system
// cannot name one. On Linux $TMPDIR when it names a folder, else "/tmp/".
REZIDIDAZI_API std::string GetTempDir();
REZIDIDAZI_API void GetTempDir(String& folder);

// The user's documents folder, without a trailing separator; empty when it
// cannot be determined. The folder need not exist.
REZIDIDAZI_API std::string GetUserHomeDir();
REZIDIDAZI_API void GetUserHomeDir(String& folder);

}  // namespace ReZididAzi

#endif
