/*
 * Checks the rule by which a path gains the extended-length prefix, using a table of input and
 * expected output around the length limit.
 */
#include "base/long_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 248 characters is the first length that needs the extended form.
std::wstring DrivePath(size_t length, wchar_t slash = L'\\') {
  std::wstring path = L"C:";
  path += slash;
  // The length counts the three characters of the drive prefix, so DrivePath(248) is 248
  // characters in all.
  path.resize(length, L'x');
  return path;
}

struct Row {
  const char* what;
  std::wstring path;
  std::wstring expected;
};

// Windows does not convert slashes behind the extended prefix, so the forward-slash row expects
// backslashes. A relative path has no extended form and stays as it is, however long.
const Row kRows[] = {
    {"short", L"C:\\music\\a.mp3", L"C:\\music\\a.mp3"},
    {"one below the limit", DrivePath(247), DrivePath(247)},
    {"at the limit", DrivePath(248), L"\\\\?\\" + DrivePath(248)},
    {"forward slashes", DrivePath(300, L'/'), L"\\\\?\\" + DrivePath(300)},
    {"network share", L"\\\\server\\" + std::wstring(300, L'y'),
     L"\\\\?\\UNC\\server\\" + std::wstring(300, L'y')},
    {"already extended", L"\\\\?\\" + DrivePath(300), L"\\\\?\\" + DrivePath(300)},
    {"relative", std::wstring(300, L'z'), std::wstring(300, L'z')},
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.what;
}

class LongPath : public testing::TestWithParam<Row> {};

TEST_P(LongPath, GetsTheExtendedFormOnlyWhenItNeedsIt) {
  EXPECT_EQ(base::ForLongPaths(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LongPath, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
