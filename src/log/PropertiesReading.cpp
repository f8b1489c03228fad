#include "log/PropertiesReading.h"

namespace ReZididAzi::detail {
namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

bool IsLineEnd(wchar_t c) {
  return c == L'\n' || c == L'\r';
}

// The character that a backslash before `c` gives.
wchar_t Escaped(wchar_t c) {
  switch (c) {
    case L't':
      return L'\t';
    case L'n':
      return L'\n';
    case L'r':
      return L'\r';
    default:
      return c;
  }
}

// One pass over the text, a character at a time.
class PropertiesParser {
 public:
  explicit PropertiesParser(std::wstring_view text) : mText(text) {}

  std::vector<PropertiesEntry> Parse() {
    while (!AtEnd()) {
      SkipBlanksAndLineEnds();
      if (AtEnd()) break;
      if (Peek() == L'#' || Peek() == L'!') {
        SkipComment();
        continue;
      }
      ReadEntry();
    }
    return std::move(mEntries);
  }

 private:
  bool AtEnd() const {
    return mAt >= mText.size();
  }
  wchar_t Peek() const {
    return mText[mAt];
  }
  wchar_t Take() {
    const wchar_t c = mText[mAt++];
    if (c == L'\n') ++mLine;
    return c;
  }

  void SkipBlanksAndLineEnds() {
    while (!AtEnd() && (IsBlank(Peek()) || IsLineEnd(Peek()))) Take();
  }

  void SkipComment() {
    while (!AtEnd() && !IsLineEnd(Peek())) Take();
  }

  // After a backslash: the character it escapes is appended to `out`, or
  // the line it ends is joined with the next; at the end it escapes nothing.
  void Escape(std::wstring& out) {
    if (AtEnd()) return;
    const wchar_t c = Take();
    if (c == L'\n' || c == L'\r') {
      if (c == L'\r' && !AtEnd() && Peek() == L'\n') Take();
      while (!AtEnd() && IsBlank(Peek())) Take();
      return;
    }
    out.push_back(Escaped(c));
  }

  // Characters up to a line end, or, for a key, up to a separator.
  void ReadPart(std::wstring& out, bool key) {
    while (!AtEnd()) {
      const wchar_t c = Peek();
      if (IsLineEnd(c)) return;
      if (key && (IsBlank(c) || c == L':' || c == L'=')) return;
      Take();
      if (c == L'\\') {
        Escape(out);
      } else {
        out.push_back(c);
      }
    }
  }

  void ReadEntry() {
    PropertiesEntry entry;
    entry.firstLine = mLine;
    ReadPart(entry.key, true);
    while (!AtEnd() && (IsBlank(Peek()) || Peek() == L':' || Peek() == L'=')) Take();
    ReadPart(entry.value, false);
    entry.lastLine = mLine;
    mEntries.push_back(std::move(entry));
  }

  std::wstring_view mText;
  std::size_t mAt = 0;
  unsigned int mLine = 1;
  std::vector<PropertiesEntry> mEntries;
};

}  // namespace

std::vector<PropertiesEntry> ReadAsPropertiesFile(std::wstring_view text) {
  return PropertiesParser(text).Parse();
}

std::wstring UnescapeAsPropertiesValue(std::wstring_view value) {
  std::wstring out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != L'\\') {
      out.push_back(value[i]);
    } else if (i + 1 < value.size()) {
      out.push_back(Escaped(value[++i]));
    }
  }
  return out;
}

}  // namespace ReZididAzi::detail
