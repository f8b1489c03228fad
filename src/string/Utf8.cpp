#include "string/Utf8.h"

#include "string/TextChunks.h"
#include "string/Utf8Paths.h"
#include "string/Utf8Sequence.h"

namespace ReZididAzi::detail {
namespace {

using utf8::Byte;

// Texts shorter than this many units convert on the stack.
constexpr std::size_t kScratchUnits = 4096;

struct Loops {
  wchar_t* (*decode)(const Byte* p, const Byte* end, wchar_t* out);
  char* (*encode)(const wchar_t* p, const wchar_t* end, char* out);
};

Loops LoopsOf(Utf8Path path) {
  switch (path) {
#if defined(__x86_64__)
    case Utf8Path::kSse2:
      return {utf8::DecodeSse2, utf8::EncodeSse2};
    case Utf8Path::kAvx2:
      return {utf8::DecodeAvx2, utf8::EncodeAvx2};
#endif
    default:
      return {utf8::DecodeScalar, utf8::EncodeScalar};
  }
}

// Chosen once: the processor does not change while the library runs.
const Loops& FastestLoops() {
  static const Loops loops = LoopsOf(Utf8PathsHere().back());
  return loops;
}

// Long texts convert chunk by chunk through the same stack scratch area, so
// that each unit is copied once, from memory that is hot, into the result.
// A chunk holds at most kScratchUnits units and never ends inside a
// sequence (TextChunks.h). The result is reserved when the first chunk has
// shown how much room this text takes: that chunk's share for each chunk
// still to come, and one more, so that text of one kind is copied once.
// Text whose later part takes more room grows the result as it goes; a
// result left less than half full gives its room back.
template <typename In, typename Out, typename ChunkEnd, typename Convert>
void ConvertLong(const In* text, std::size_t size, std::basic_string<Out>& out, Out* scratch,
                 ChunkEnd chunkEnd, Convert convert) {
  std::basic_string<Out> result;
  for (const In* p = text; p != text + size;) {
    const In* const stop = chunkEnd(p, text + size, kScratchUnits);
    const auto produced = static_cast<std::size_t>(convert(p, stop, scratch) - scratch);
    if (p == text) {
      const auto taken = static_cast<std::size_t>(stop - p);
      result.reserve(produced * (2 + (size - taken) / taken));
    }
    result.append(scratch, produced);
    p = stop;
  }
  if (result.size() < result.capacity() / 2) result.shrink_to_fit();
  out.swap(result);
}

void Decode(const char* text, std::size_t size, std::wstring& out, const Loops& loops) {
  size = LengthToNul(text, size);
  const auto* in = reinterpret_cast<const Byte*>(text);
  wchar_t scratch[kScratchUnits];  // a byte never makes more than one unit
  if (size < kScratchUnits) {
    out.assign(scratch, static_cast<std::size_t>(loops.decode(in, in + size, scratch) - scratch));
    return;
  }
  ConvertLong(in, size, out, scratch, Utf8ChunkEnd, loops.decode);
}

void Encode(const wchar_t* text, std::size_t size, std::string& out, const Loops& loops) {
  size = LengthToNul(text, size);
  char scratch[kScratchUnits * utf8::kMaxBytesPerUnit];
  if (size < kScratchUnits) {
    out.assign(scratch,
               static_cast<std::size_t>(loops.encode(text, text + size, scratch) - scratch));
    return;
  }
  ConvertLong(text, size, out, scratch, WideChunkEnd, loops.encode);
}

}  // namespace

const char* Utf8PathName(Utf8Path path) {
  switch (path) {
    case Utf8Path::kSse2:
      return "sse2";
    case Utf8Path::kAvx2:
      return "avx2";
    default:
      return "scalar";
  }
}

std::vector<Utf8Path> Utf8PathsHere() {
  std::vector<Utf8Path> paths{Utf8Path::kScalar};
#if defined(__x86_64__)
  paths.push_back(Utf8Path::kSse2);
  if (utf8::ProcessorHasAvx2()) paths.push_back(Utf8Path::kAvx2);
#endif
  return paths;
}

void Utf8ToWide(const char* text, std::size_t size, std::wstring& out) {
  Decode(text, size, out, FastestLoops());
}

void WideToUtf8(const wchar_t* text, std::size_t size, std::string& out) {
  Encode(text, size, out, FastestLoops());
}

void Utf8ToWide(const char* text, std::size_t size, std::wstring& out, Utf8Path path) {
  Decode(text, size, out, LoopsOf(path));
}

void WideToUtf8(const wchar_t* text, std::size_t size, std::string& out, Utf8Path path) {
  Encode(text, size, out, LoopsOf(path));
}

bool IsWellFormedUtf8(const char* text, std::size_t size) {
  const auto* p = reinterpret_cast<const Byte*>(text);
  const Byte* const end = p + LengthToNul(text, size);
  while (p != end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    char32_t cp;
    const Byte* const next = utf8::DecodeSequence(p, end, cp);
    // U+FFFD itself is three bytes from EF; any other U+FFFD is a replacement.
    if (cp == utf8::kReplacement && !(*p == 0xEF && next - p == 3)) return false;
    p = next;
  }
  return true;
}

}  // namespace ReZididAzi::detail
