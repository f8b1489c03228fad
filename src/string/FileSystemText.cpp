/*
 * Converts file names between raw bytes and wide text so that bytes which are not UTF-8 survive
 * the round trip. Decoding tries a whole sequence at each position and, if that fails, escapes a
 * single byte and resumes at the next. Encoding reverses this unit by unit, and both directions
 * rely on the same escape range. The String functions on top choose which of a String's two forms
 * carries the true bytes.
 */
#include "string/FileSystemText.h"

#include <cstdint>
#include <cwchar>

#include "string/StringForms.h"
#include "string/Utf8Sequence.h"

namespace ReZididAzi::detail {
namespace {

// Each code point is stored in one wchar_t, so a 16-bit type would cut values above U+FFFF.
static_assert(sizeof(wchar_t) >= 4, "file-system names are bytes only where wchar_t is UTF-32");

// Adding a byte gives its escape: 0xE9 becomes 0xDCE9, and subtracting the base gives 0xE9 back.
// Only bytes from 0x80 up are escaped, hence the range below.
constexpr std::uint32_t kEscapeBase = 0xDC00;
constexpr std::uint32_t kFirstEscape = 0xDC80;
constexpr std::uint32_t kLastEscape = 0xDCFF;

bool IsEscape(std::uint32_t unit) {
  return unit >= kFirstEscape && unit <= kLastEscape;
}

// The code point of the well-formed sequence at [p, end), and its length;
// 0 when the bytes there start none.
std::size_t WellFormedAt(const utf8::Byte* p, const utf8::Byte* end, std::uint32_t& cp) {
  const utf8::Lead lead = utf8::kLeads[*p];
  const auto left = static_cast<std::size_t>(end - p);
  // The check against the bytes left must precede the reads of p[1], which could otherwise lie at
  // the end.
  if (lead.length < 2 || left < lead.length || p[1] < lead.low || p[1] > lead.high) return 0;
  // The mask keeps the lead's payload bits. For C3 A9 the length is 2, the mask 0x1F and the start
  // value 3; the loop then makes 3 << 6 | 0x29 = 0xE9.
  cp = *p & (0x7Fu >> lead.length);
  for (std::size_t i = 1; i < lead.length; ++i) {
    if (!utf8::IsContinuation(p[i])) return 0;
    cp = cp << 6 | utf8::Payload(p[i]);
  }
  return lead.length;
}

void AppendUtf8(std::uint32_t cp, std::string& out) {
  char bytes[4];
  out.append(bytes, utf8::EncodeCodePoint(cp, bytes));
}

bool HoldsEscape(const std::wstring& wide) {
  for (const wchar_t unit : wide) {
    if (unit == L'\0') break;
    if (IsEscape(static_cast<std::uint32_t>(unit))) return true;
  }
  return false;
}

std::string UpToNul(const std::string& text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace

std::wstring DecodeFileSystemName(const char* bytes, std::size_t size) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  const auto* const end = p + size;
  std::wstring out;
  // Enough for any input, since each unit written consumes at least one byte.
  out.reserve(size);
  while (p != end) {
    if (*p < 0x80) {
      out += static_cast<wchar_t>(*p++);
      continue;
    }
    std::uint32_t cp = 0;
    const std::size_t length = WellFormedAt(p, end, cp);
    if (length == 0) {
      // A trail byte never starts a sequence, so the rest of an ill-formed
      // one is escaped byte by byte too.
      out += static_cast<wchar_t>(kEscapeBase + *p++);
    } else {
      out += static_cast<wchar_t>(cp);
      p += length;
    }
  }
  return out;
}

std::string EncodeFileSystemName(const wchar_t* text, std::size_t size) {
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    const auto unit = static_cast<std::uint32_t>(text[i]);
    if (IsEscape(unit)) {
      out += static_cast<char>(unit - kEscapeBase);
    } else {
      AppendUtf8(unit, out);
    }
  }
  return out;
}

std::string FileSystemBytes(const String& text) {
  const bool wide = StringForms::WideCurrent(text);
  // An escape in the wide form overrules the narrow form, which may have been derived from it with
  // U+FFFD in place of the byte.
  if (StringForms::NarrowCurrent(text) && !(wide && HoldsEscape(StringForms::Wide(text)))) {
    return UpToNul(StringForms::Narrow(text));
  }
  // Neither form is current, as in a default-constructed String, so the name is empty.
  if (!wide) return {};
  const std::wstring& form = StringForms::Wide(text);
  return EncodeFileSystemName(form.data(), std::wcslen(form.c_str()));
}

void SetFileSystemName(String& name, const std::string& bytes) {
  std::wstring wide = DecodeFileSystemName(bytes.data(), bytes.size());
  if (HoldsEscape(wide)) {
    StringForms::SetBoth(name, bytes, std::move(wide));
  } else {
    name = String(wide.c_str());
  }
}

}  // namespace ReZididAzi::detail
