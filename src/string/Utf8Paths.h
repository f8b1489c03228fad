// The ways the library's coder can run: a portable scalar path, and on
// x86-64 an SSE2 path (ASCII blocks) and an AVX2 path (ASCII runs, two- and
// three-byte forms). They give the same text for every input; the converter
// picks the fastest one the processor has, and tests and benchmarks name a
// path to hold the others against it.
#ifndef REZIDIDAZI_SRC_STRING_UTF8PATHS_H
#define REZIDIDAZI_SRC_STRING_UTF8PATHS_H

#include <cstddef>
#include <string>
#include <vector>

namespace ReZididAzi::detail {

enum class Utf8Path { kScalar, kSse2, kAvx2 };

const char* Utf8PathName(Utf8Path path);

// The paths this processor runs, the fastest last.
std::vector<Utf8Path> Utf8PathsHere();

// The converter of Utf8.h on the given path, which must be one of
// Utf8PathsHere().
void Utf8ToWide(const char* text, std::size_t size, std::wstring& out, Utf8Path path);
void WideToUtf8(const wchar_t* text, std::size_t size, std::string& out, Utf8Path path);

namespace utf8 {

// Each path's loops. [p, end) holds no NUL; `out` has room for one unit per byte (decoding) or
// kMaxBytesPerUnit bytes per unit (encoding), and a vector path may write
// scratch values anywhere in that room. Each returns the end of its output.
wchar_t* DecodeScalar(const unsigned char* p, const unsigned char* end, wchar_t* out);
char* EncodeScalar(const wchar_t* p, const wchar_t* end, char* out);

#if defined(__x86_64__)
wchar_t* DecodeSse2(const unsigned char* p, const unsigned char* end, wchar_t* out);
char* EncodeSse2(const wchar_t* p, const wchar_t* end, char* out);

// The AVX2 loops exist where wchar_t has 32 bits; the processor check says
// whether they may run.
bool ProcessorHasAvx2();
wchar_t* DecodeAvx2(const unsigned char* p, const unsigned char* end, wchar_t* out);
char* EncodeAvx2(const wchar_t* p, const wchar_t* end, char* out);
#endif

}  // namespace utf8
}  // namespace ReZididAzi::detail

#endif
