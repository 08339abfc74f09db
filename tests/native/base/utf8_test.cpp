// One rule for UTF-8 in both directions: overlong forms are refused, a lone surrogate is carried
// through (its three-byte form, as WTF-8 writes it).  The same table runs natively (32-bit
// wchar_t) and under Wine (16-bit wchar_t, where a lone surrogate is a real NTFS name).
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <optional>
#include <string>

namespace {

std::wstring Units(std::initializer_list<uint32_t> units) {
  std::wstring text;
  for (uint32_t u : units) text += static_cast<wchar_t>(u);
  return text;
}

std::wstring Replacements(size_t count) {
  return std::wstring(count, L'\uFFFD');
}

// Texts that go both ways unchanged.
struct BothWays {
  const char* what;
  std::wstring wide;
  std::string utf8;
};

const BothWays kBothWays[] = {
    {"plain", L"plain.mp3", "plain.mp3"},
    {"empty", L"", ""},
    {"two bytes", L"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},
    {"Cyrillic", L"\u041f\u0435\u0441\u043d\u044f", "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbd\xd1\x8f"},
    {"three bytes", L"\u97f3\u697d", "\xe9\x9f\xb3\xe6\xa5\xbd"},
    {"beyond the 16-bit plane", L"\U0001F384 tree", "\xf0\x9f\x8e\x84 tree"},
    {"the highest code point", L"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
    {"lone lead surrogate", Units({'a', 0xD800, 'b'}),
     "a\xed\xa0\x80"
     "b"},
    {"lone lead surrogate at the end", Units({'a', 0xD83C}), "a\xed\xa0\xbc"},
    {"lone trail surrogate", Units({0xDFFF, '.', 'm', 'p', '3'}), "\xed\xbf\xbf.mp3"},
    {"trail before lead is two lone ones", Units({0xDC00, 0xD800}), "\xed\xb0\x80\xed\xa0\x80"},
};

void PrintTo(const BothWays& row, std::ostream* out) {
  *out << row.what;
}

class Utf8BothWays : public testing::TestWithParam<BothWays> {};

TEST_P(Utf8BothWays, WritesAndReadsBackTheSameText) {
  const BothWays& row = GetParam();
  EXPECT_EQ(base::ToUtf8(row.wide), row.utf8);
  EXPECT_EQ(base::FromUtf8(row.utf8), row.wide);
  EXPECT_EQ(base::FromUtf8Exactly(row.utf8), std::optional<std::wstring>(row.wide));
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8BothWays, testing::ValuesIn(kBothWays),
                         [](const auto& info) { return std::to_string(info.index); });

// Byte strings that are not UTF-8 under the rule: read for display, every byte outside a valid
// sequence is U+FFFD; read exactly, nothing.
struct Refused {
  const char* what;
  std::string utf8;
  std::wstring shown;
};

const Refused kRefused[] = {
    {"overlong slash", "\xc0\xaf", Replacements(2)},
    {"overlong slash in a path",
     "a\xc0\xaf"
     "b",
     L"a" + Replacements(2) + L"b"},
    {"overlong NUL", "\xc0\x80", Replacements(2)},
    {"overlong in three bytes", "\xe0\x80\xaf", Replacements(3)},
    {"overlong in four bytes", "\xf0\x80\x80\xaf", Replacements(4)},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", Replacements(4)},
    {"a pair written as two halves", "\xed\xa0\xbc\xed\xbe\x84", Replacements(6)},
    {"cut short", "a\xc3", L"a\uFFFD"},
    {"stray continuation byte", "\x80z", L"\uFFFDz"},
    {"lead without its continuation", "\xe2\x28\xa1", L"\uFFFD(\uFFFD"},
    {"no such lead byte", "\xf8\x88\x80\x80\x80", Replacements(5)},
};

void PrintTo(const Refused& row, std::ostream* out) {
  *out << row.what;
}

class Utf8Refused : public testing::TestWithParam<Refused> {};

TEST_P(Utf8Refused, IsReplacedForDisplayAndRefusedExactly) {
  const Refused& row = GetParam();
  EXPECT_EQ(base::FromUtf8(row.utf8), row.shown) << row.what;
  EXPECT_EQ(base::FromUtf8Exactly(row.utf8), std::nullopt) << row.what;
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Refused, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::to_string(info.index); });

#if WCHAR_MAX > 0xFFFF  // only a 32-bit wchar_t holds such a unit
TEST(Utf8, AWideUnitBeyondUnicodeIsWrittenAsTheReplacementCharacter) {
  EXPECT_EQ(base::ToUtf8(Units({'x', 0x110000})), "x\xef\xbf\xbd");
}
#endif

}  // namespace
