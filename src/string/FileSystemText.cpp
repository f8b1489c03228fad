#include "string/FileSystemText.h"

#include <cstdint>
#include <cwchar>

#include "string/StringForms.h"

namespace ReZididAzi::detail {
namespace {

static_assert(sizeof(wchar_t) >= 4, "file-system names are bytes only where wchar_t is UTF-32");

constexpr std::uint32_t kEscapeBase = 0xDC00;
constexpr std::uint32_t kFirstEscape = 0xDC80;
constexpr std::uint32_t kLastEscape = 0xDCFF;

bool IsEscape(std::uint32_t unit) {
  return unit >= kFirstEscape && unit <= kLastEscape;
}

bool IsTrail(unsigned char byte) {
  return byte >= 0x80 && byte <= 0xBF;
}

// The code point of the well-formed sequence at [p, end), and its length;
// 0 when the bytes there start none.
std::size_t WellFormedAt(const unsigned char* p, const unsigned char* end, std::uint32_t& cp) {
  const unsigned char lead = *p;
  const std::size_t left = static_cast<std::size_t>(end - p);
  std::size_t length = 0;
  // The second byte's range rules out overlong forms, surrogates and values
  // above U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < length || p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsTrail(p[i])) return 0;
    cp = cp << 6 | (p[i] & 0x3Fu);
  }
  return length;
}

void AppendUtf8(std::uint32_t cp, std::string& out) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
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
  if (StringForms::NarrowCurrent(text) && !(wide && HoldsEscape(StringForms::Wide(text)))) {
    return UpToNul(StringForms::Narrow(text));
  }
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
