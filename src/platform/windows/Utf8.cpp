// The text converter on Windows: the platform's own, MultiByteToWideChar and
// WideCharToMultiByte with code page 65001 (UTF-8) and flags 0, which
// replace ill-formed input by U+FFFD in their own way.
#include "string/Utf8.h"

#include <windows.h>

#include <climits>

#include "string/TextChunks.h"

namespace ReZididAzi::detail {
namespace {

// The converters take int lengths: longer texts go in chunks, never cut
// inside a sequence.
constexpr std::size_t kChunkUnits = INT_MAX / 4;

int ConvertToWide(const char* text, int size, wchar_t* out, int room) {
  return ::MultiByteToWideChar(CP_UTF8, 0, text, size, out, room);
}

int ConvertToUtf8(const wchar_t* text, int size, char* out, int room) {
  return ::WideCharToMultiByte(CP_UTF8, 0, text, size, out, room, nullptr, nullptr);
}

// Converts [p, end) chunk by chunk with `convert`, asking each chunk's size
// first, into one result of exactly the right length.
template <typename Out, typename In, typename ChunkEnd, typename Convert>
void ConvertWhole(const In* p, const In* end, ChunkEnd chunkEnd, Convert convert, Out& out) {
  Out result;
  while (p != end) {
    const In* const stop = chunkEnd(p, end);
    const int size = static_cast<int>(stop - p);
    const int length = convert(p, size, nullptr, 0);
    const std::size_t at = result.size();
    result.resize(at + static_cast<std::size_t>(length));
    convert(p, size, result.data() + at, length);
    p = stop;
  }
  out.swap(result);
}

}  // namespace

void Utf8ToWide(const char* text, std::size_t size, std::wstring& out) {
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  ConvertWhole(
      in, in + LengthToNul(text, size),
      [](const unsigned char* p, const unsigned char* end) {
        return Utf8ChunkEnd(p, end, kChunkUnits);
      },
      [](const unsigned char* p, int n, wchar_t* o, int room) {
        return ConvertToWide(reinterpret_cast<const char*>(p), n, o, room);
      },
      out);
}

void WideToUtf8(const wchar_t* text, std::size_t size, std::string& out) {
  ConvertWhole(
      text, text + LengthToNul(text, size),
      [](const wchar_t* p, const wchar_t* end) { return WideChunkEnd(p, end, kChunkUnits); },
      ConvertToUtf8, out);
}

bool IsWellFormedUtf8(const char* text, std::size_t size) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* const end = p + LengthToNul(text, size);
  while (p != end) {
    const unsigned char* const stop = Utf8ChunkEnd(p, end, kChunkUnits);
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(p),
                              static_cast<int>(stop - p), nullptr, 0) == 0) {
      return false;
    }
    p = stop;
  }
  return true;
}

}  // namespace ReZididAzi::detail
