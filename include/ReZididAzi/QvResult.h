// QvResult and QvString: the older generation of Result and String.
#ifndef REZIDIDAZI_QVRESULT_H
#define REZIDIDAZI_QVRESULT_H

#include <ReZididAzi/Export.h>

namespace ReZididAzi {
class String;
}

// A String owned on the heap, every operation forwarded to it.
class REZIDIDAZI_API QvString {
 public:
  // Empty text, from UTF-8 text, from wide text, or a copy.
  QvString();
  QvString(const char* text);     // NOLINT
  QvString(const wchar_t* text);  // NOLINT
  QvString(const QvString& other);
  virtual ~QvString();

  // Copies the other's text.
  const QvString& operator=(const QvString& other);
  // Appends the other's text.
  const QvString& operator+=(const QvString& other);

  // Compares the texts as String does.
  bool operator==(const QvString& other) const;
  bool operator!=(const QvString& other) const;
  bool operator==(const char* text) const;
  bool operator!=(const char* text) const;
  bool operator==(const wchar_t* text) const;
  bool operator!=(const wchar_t* text) const;

  // The UTF-8 form, valid until the text changes.
  const char* GetAscii() const;
  operator const char*() const;
  // The wide form, valid until the text changes.
  const wchar_t* GetUnicode() const;
  operator const wchar_t*() const;
  // The length of the wide form, in wide units.
  unsigned int GetLength() const;

 private:
  ReZididAzi::String* mString;
};

// A code of the legacy set and an optional description. Codes outside the set
// are stored as INVALID_PARAMETER (for INVALID_ARGUMENT and
// UNEXPECTED_EXCEPTION) or GENERIC_ERROR; the full 32-bit value is looked at.
// Classification and names come from a temporary Result.
class REZIDIDAZI_API QvResult {
 public:
  // Exported by name: a Windows DLL does not export a nested class with its
  // enclosing one, and programs may take the address of a code.
  struct REZIDIDAZI_API Code {
    // The legacy codes; each has the value of the Result code of its name.
    static const unsigned int OK = 0x0000;
    static const unsigned int ABORTED = 0x0001;
    static const unsigned int BUFFER_TOO_SMALL = 0x0004;
    static const unsigned int CANNOT_OPEN_FILE = 0x0006;
    static const unsigned int FILE_ERROR = 0x0010;
    static const unsigned int NETWORK_ERROR = 0x0013;
    static const unsigned int NO_AVAILABLE_DATA = 0x0014;
    static const unsigned int NOT_CONNECTED = 0x0017;
    static const unsigned int NOT_ENOUGH_MEMORY = 0x0018;
    static const unsigned int NOT_FOUND = 0x0019;
    static const unsigned int NOT_SUPPORTED = 0x001A;
    static const unsigned int ERR_OVERFLOW = 0x001B;
    static const unsigned int STATE_ERROR = 0x001C;
    static const unsigned int TIMEOUT = 0x001E;
    static const unsigned int UNEXPECTED_ERROR = 0x0020;
    static const unsigned int IMAGE_ERROR = 0x0025;
    static const unsigned int MISSING_PACKETS = 0x0027;
    static const unsigned int PENDING = 0xFFFF;
    static const unsigned int NOT_INITIALIZED = 0x0605;
    static const unsigned int NOT_IMPLEMENTED = 0x0604;
    static const unsigned int NO_MORE_ENTRY = 0x0603;
    static const unsigned int INVALID_DATA_FORMAT = 0x0501;
    static const unsigned int CORRUPTED_DATA = 0x0303;
    static const unsigned int BAD_VERSION = 0x0201;
    static const unsigned int BUSY = 0x0202;
    static const unsigned int REBOOT_NEEDED = 0x0800;
    static const unsigned int REBOOT_AND_RECALL = 0x0802;
    static const unsigned int NO_DRIVER = 0x0903;
    static const unsigned int GENICAM_XML_ERROR = 0x0904;
    static const unsigned int CANT_READ_MANIFEST = 0x0905;
    static const unsigned int TOO_MANY_RESENDS = 0x0B00;
    static const unsigned int RESENDS_FAILURE = 0x0B01;
    static const unsigned int AUTO_ABORTED = 0x0B02;
    static const unsigned int TOO_MANY_CONSECUTIVE_RESENDS = 0x0B03;
    static const unsigned int GENERIC_ERROR = 0x4000;
    static const unsigned int INVALID_PARAMETER = 0x4001;
    static const unsigned int CANCEL = 0x4002;
  };

  // NOT_INITIALIZED; a code (mapped into the set); a code with a
  // description; a copy.
  QvResult();
  QvResult(unsigned int code);  // NOLINT
  QvResult(unsigned int code, const QvString& description);
  QvResult(const QvResult& other);
  // Releases the description and stores DELETED_RESULT; as with Result, an
  // optimising compiler may drop that store, so it tells nothing to a reader
  // of a destroyed object.
  ~QvResult();

  // Copies the code and the description.
  QvResult& operator=(const QvResult& other);
  // Takes the other unless this is a failure and the other a success.
  const QvResult& operator|=(const QvResult& other);

  // Compares the codes.
  bool operator==(const QvResult& other) const;
  bool operator!=(const QvResult& other) const;
  // Against the reported code of the value: low 16 bits, 259 as 0xFFFF.
  bool operator==(unsigned int code) const;
  bool operator!=(unsigned int code) const;
  // The code's name.
  operator const char*() const;

  // The reported code.
  unsigned int GetCode() const;
  // The code's name, as Result names it.
  QvString GetCodeString() const;
  // The description; empty when there is none.
  QvString GetDescription() const;
  // Classified as Result classifies the code: OK, not a failure, neither OK
  // nor PENDING, PENDING.
  bool IsOK() const;
  bool IsSuccess() const;
  bool IsFailure() const;
  bool IsPending() const;

  // Stores the code, mapped into the set as the constructor maps it.
  void SetCode(unsigned int code);
  // Replaces the description.
  void SetDescription(const QvString& description);

 private:
  unsigned int mCode;
  QvString* mDescription;
};

#endif
