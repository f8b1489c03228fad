// The file and path services for C.
#include <ReZididAzi/FileTool.h>
#include <ReZididAzi/String.h>
#include <ReZididAzi/c/FileTool.h>

#include <memory>
#include <string>

#include "c/Handles.h"
#include "platform/NameText.h"

namespace ReZididAzi::capi {
namespace {

// A path of the caller: null only where `optional`; where names are text,
// UTF-8.
rz_result CheckPath(const char* function, const char* name, const char* path,
                    bool optional = false) {
  // Null is settled here because CheckText() lets it through: a required path would otherwise
  // reach the String constructor as null.
  if (path == nullptr) {
    return optional ? OK
                    : Mistake(INVALID_ARGUMENT, function, (std::string(name) + " is null").c_str());
  }
  // Where the platform's names are plain bytes, a path need not be UTF-8 and is taken as it is.
  return platform::kNamesAreBytes ? OK : CheckText(function, name, path);
}

// Carries one entry over from a call of rz_dir_enumerator_next() whose buffer was too small to the
// next call, so that no entry is lost.
struct EnumeratorBox {
  static constexpr Family kFamily = Family::DirectoryEnumerator;
  DirectoryEnumerator enumerator;
  // The entry fetched but not handed out yet, because the caller's buffer
  // was too small.
  String pending;
  // True from a successful Next() until the entry has been copied out, or until the enumerator is
  // opened again or closed.
  bool hasPending = false;
};

}  // namespace
}  // namespace ReZididAzi::capi

using namespace ReZididAzi;
using namespace ReZididAzi::capi;

extern "C" {

rz_result RZ_CALL rz_file_copy(const char* source, const char* destination) {
  static const char kFunction[] = "rz_file_copy";
  return Guard(kFunction, [&] {
    // Both paths are checked before the copy starts, so a bad destination leaves the file system
    // untouched.
    if (const rz_result code = CheckPath(kFunction, "the source", source); code != OK) return code;
    if (const rz_result code = CheckPath(kFunction, "the destination", destination); code != OK) {
      return code;
    }
    return Record(FileTool::CopyFile2(String(source), String(destination)));
  });
}

rz_result RZ_CALL rz_dir_exists(const char* path) {
  static const char kFunction[] = "rz_dir_exists";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckPath(kFunction, "the path", path); code != OK) return code;
    // The answer travels in the result code itself; there is no separate output for it.
    return Record(FileTool::DirExists(String(path)));
  });
}

rz_result RZ_CALL rz_dir_create(const char* path, int* created) {
  static const char kFunction[] = "rz_dir_create";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckPath(kFunction, "the path", path); code != OK) return code;
    // Tested before CreateDir() runs, so a call that cannot report its outcome makes no directory.
    // Once past the checks the call returns OK even when *created is 0, so callers must read
    // *created as well.
    if (created == nullptr) return Mistake(INVALID_ARGUMENT, kFunction, "created is null");
    *created = CreateDir(String(path)) != 0 ? 1 : 0;
    return Record(Result(OK));
  });
}

rz_result RZ_CALL rz_dir_enumerator_create(rz_dir_enumerator** enumerator) {
  static const char kFunction[] = "rz_dir_enumerator_create";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckOut(kFunction, enumerator); code != OK) return code;
    return Publish(kFunction, std::make_unique<EnumeratorBox>(), enumerator);
  });
}

rz_result RZ_CALL rz_dir_enumerator_free(rz_dir_enumerator* enumerator) {
  return Guard("rz_dir_enumerator_free",
               [&] { return FreeHandle<EnumeratorBox>("rz_dir_enumerator_free", enumerator); });
}

rz_result RZ_CALL rz_dir_enumerator_open(rz_dir_enumerator* enumerator, const char* directory,
                                         const char* extension) {
  static const char kFunction[] = "rz_dir_enumerator_open";
  return Guard(kFunction, [&] {
    return WithHandle<EnumeratorBox>(kFunction, enumerator, [&](EnumeratorBox& box) {
      // Arguments come first: if one is refused, the enumerator and its pending entry stay as they
      // were.
      if (const rz_result code = CheckPath(kFunction, "the directory", directory); code != OK) {
        return code;
      }
      if (const rz_result code = CheckPath(kFunction, "the extension", extension, true);
          code != OK) {
        return code;
      }
      String path(directory);
      // The filter is built from "" when the extension is null, but then Open() gets a null
      // pointer instead of it. An empty extension from the caller is different: it arrives as a
      // pointer to an empty string.
      String filter(extension != nullptr ? extension : "");
      // An entry left from the previous directory must not be handed out as the first of the new
      // one. It is dropped even if Open() then fails.
      box.hasPending = false;
      return Record(box.enumerator.Open(path, extension != nullptr ? &filter : nullptr));
    });
  });
}

rz_result RZ_CALL rz_dir_enumerator_next(rz_dir_enumerator* enumerator, char* buffer, size_t size,
                                         size_t* needed) {
  static const char kFunction[] = "rz_dir_enumerator_next";
  return Guard(kFunction, [&] {
    return WithHandle<EnumeratorBox>(kFunction, enumerator, [&](EnumeratorBox& box) {
      if (const rz_result code = CheckBuffer(kFunction, "buffer", buffer, size); code != OK) {
        return code;
      }
      // Moves on only when nothing is waiting. For "a.txt" and size 4, the first call fetches the
      // entry, answers BUFFER_TOO_SMALL and sets *needed to 6; a second call with size 6 skips
      // Next() and delivers the same entry.
      if (!box.hasPending) {
        const Result next = box.enumerator.Next(box.pending);
        // The end of the listing and failures leave here with the code of Next(); buffer and
        // *needed are not written, and hasPending stays false.
        if (!next.IsOK()) return Record(next);
        box.hasPending = true;
      }
      const rz_result code =
          PutText(kFunction, std::string(box.pending.GetAscii()), buffer, size, needed);
      // Cleared only after the copy succeeded, so a null buffer with size 0 can ask for the size
      // without using up the entry.
      if (code == OK) box.hasPending = false;
      return code;
    });
  });
}

rz_result RZ_CALL rz_dir_enumerator_close(rz_dir_enumerator* enumerator) {
  return Guard("rz_dir_enumerator_close", [&] {
    return WithHandle<EnumeratorBox>("rz_dir_enumerator_close", enumerator, [](EnumeratorBox& box) {
      // Without this, a call of rz_dir_enumerator_next() after the close could still hand out the
      // waiting entry.
      box.hasPending = false;
      return Record(box.enumerator.Close());
    });
  });
}

int RZ_CALL rz_guid_is_valid(const char* text) {
  // Null is answered before ValidateGUID() sees it, and an exception also gives 0.
  return GuardValue(0, [&] { return text != nullptr && ValidateGUID(text) ? 1 : 0; });
}

rz_result RZ_CALL rz_date_time(char* buffer, size_t size, size_t* needed) {
  static const char kFunction[] = "rz_date_time";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckBuffer(kFunction, "buffer", buffer, size); code != OK) {
      return code;
    }
    // Filled with zeros, so the text is an empty string if GetDateTime() writes nothing.
    char text[26] = {};
    GetDateTime(text, sizeof text);
    return PutText(kFunction, std::string(text), buffer, size, needed);
  });
}

rz_result RZ_CALL rz_path_get(int folder, const char* subfolder, const char* file_name,
                              char* buffer, size_t size, size_t* needed) {
  static const char kFunction[] = "rz_path_get";
  return Guard(kFunction, [&] {
    // PutText() makes the same check, but doing it here refuses a bad buffer before the path is
    // worked out.
    if (const rz_result code = CheckBuffer(kFunction, "buffer", buffer, size); code != OK) {
      return code;
    }
    if (const rz_result code = CheckPath(kFunction, "the subfolder", subfolder, true); code != OK) {
      return code;
    }
    if (const rz_result code = CheckPath(kFunction, "the file name", file_name, true); code != OK) {
      return code;
    }
    // The empty strings only stand in so that no String is built from null; the call below passes
    // null for a part the caller left out, and a pointer to an empty String for a part given as
    // "".
    const String sub(subfolder != nullptr ? subfolder : "");
    const String file(file_name != nullptr ? file_name : "");
    String path;
    GetPath(folder, subfolder != nullptr ? &sub : nullptr, file_name != nullptr ? &file : nullptr,
            path);
    return PutText(kFunction, std::string(path.GetAscii()), buffer, size, needed);
  });
}

rz_result RZ_CALL rz_temp_dir(char* buffer, size_t size, size_t* needed) {
  static const char kFunction[] = "rz_temp_dir";
  return Guard(kFunction, [&] {
    // A null buffer with size 0 passes, which lets a caller learn the size through *needed first
    // and call again with enough room.
    if (const rz_result code = CheckBuffer(kFunction, "buffer", buffer, size); code != OK) {
      return code;
    }
    String folder;
    GetTempDir(folder);
    return PutText(kFunction, std::string(folder.GetAscii()), buffer, size, needed);
  });
}

rz_result RZ_CALL rz_user_home_dir(char* buffer, size_t size, size_t* needed) {
  static const char kFunction[] = "rz_user_home_dir";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckBuffer(kFunction, "buffer", buffer, size); code != OK) {
      return code;
    }
    String folder;
    GetUserHomeDir(folder);
    // The folder is looked up anew on each call; nothing is kept between a size query and the call
    // that fetches the text.
    return PutText(kFunction, std::string(folder.GetAscii()), buffer, size, needed);
  });
}
}
