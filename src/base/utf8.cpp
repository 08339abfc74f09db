#include "base/utf8.h"

#include <cstdint>

namespace base {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsLeadSurrogate(uint32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsTrailSurrogate(uint32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

void Append(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void Append(std::wstring& out, uint32_t c) {
  if (sizeof(wchar_t) == 2 && c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<wchar_t>(c);
  }
}

// One sequence starting at text[at]: its value and length, or nothing when it is not valid.
struct Sequence {
  uint32_t value;
  size_t length;
};

std::optional<Sequence> ReadSequence(std::string_view text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return Sequence{lead, 1};
  size_t extra;
  uint32_t value;
  if (lead >= 0xC0 && lead <= 0xDF) {
    extra = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF7) {
    extra = 3;
    value = lead & 0x07;
  } else {
    return std::nullopt;  // a continuation byte where a sequence should start, or F8..FF
  }
  if (at + extra >= text.size()) return std::nullopt;  // cut short
  for (size_t k = 1; k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  // The shortest form only: each length has its smallest value.
  constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[extra] || value > 0x10FFFF) return std::nullopt;
  return Sequence{value, extra + 1};
}

// Reads the text sequence by sequence.  Each byte that is not part of a valid sequence is handed
// to onInvalid, which appends what it becomes or returns false to give up.
template <typename OnInvalid>
bool Decode(std::string_view text, std::wstring& out, OnInvalid onInvalid) {
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const std::optional<Sequence> sequence = ReadSequence(text, i);
    size_t invalidBytes = sequence ? 0 : 1;
    // A pair written as two three-byte halves is a second spelling of a four-byte sequence:
    // both halves are refused, so that no half is taken for a lone surrogate.
    if (sequence && IsLeadSurrogate(sequence->value) && i + 3 < text.size()) {
      const std::optional<Sequence> next = ReadSequence(text, i + 3);
      if (next && IsTrailSurrogate(next->value)) invalidBytes = 6;
    }
    if (invalidBytes > 0) {
      for (size_t k = 0; k < invalidBytes; ++k)
        if (!onInvalid(out)) return false;
      i += invalidBytes;
      continue;
    }
    Append(out, sequence->value);
    i += sequence->length;
  }
  return true;
}

}  // namespace

std::string ToUtf8(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    uint32_t c = static_cast<uint32_t>(wide[i]);
    if (IsLeadSurrogate(c) && i + 1 < wide.size()) {
      const uint32_t low = static_cast<uint32_t>(wide[i + 1]);
      if (IsTrailSurrogate(low)) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    Append(out, c > 0x10FFFF ? kReplacement : c);
  }
  return out;
}

std::wstring FromUtf8(std::string_view utf8) {
  std::wstring out;
  Decode(utf8, out, [](std::wstring& text) {
    text += static_cast<wchar_t>(kReplacement);
    return true;
  });
  return out;
}

std::optional<std::wstring> FromUtf8Exactly(std::string_view utf8) {
  std::wstring out;
  if (!Decode(utf8, out, [](std::wstring&) { return false; })) return std::nullopt;
  return out;
}

}  // namespace base
