// The folder scanner's masks match names as the Windows file system does, letter case ignored
// in every script and not only in ASCII, whatever the C library's locale.
#include <gtest/gtest.h>

#include <cwchar>

#include "forms/CaseFolding.h"
#include "forms/FileMask.h"

namespace {

struct MaskCase {
  const wchar_t* name;
  const wchar_t* mask;
  bool matches;
};

const MaskCase kMasks[] = {
    {L"song.mp3", L"*.mp3", true},
    {L"SONG.MP3", L"*.mp3", true},
    {L"Ärger.MP3", L"*.mp3", true},
    {L"ÉTÉ.Mp3", L"*.mp3", true},
    {L"ÉTÉ.Mp3", L"été.*", true},
    {L"Ёлочка.MP3", L"*.mp3", true},
    {L"ЁЛКА.mp3", L"ёлка*", true},
    {L"ЁЛКА.mp3", L"ель*", false},
    {L"ΟΔΟΣ.mp3", L"οδος.mp3", true},        // final sigma and sigma fold to one letter
    {L"STRASSE.mp3", L"straße.mp3", false},  // one character never folds to two
    {L"x.mp3.txt", L"*.mp3", false},
    {L"x.mp3a", L"*.mp3", false},  // Windows' short name "X~1.MP3" is the backend's to match
    {L"a.mp3.mp3", L"*.mp3", true},
    {L"mp3", L"*.mp3", false},
    {L".mp3", L"*.mp3", true},
    {L"", L"*.mp3", false},
    {L"noext", L"*.*", true},
    {L"", L"*.*", true},
    {L"x", L"*", true},
    {L"x", L"", true},
    {L"a.b", L"?.b", true},
    {L"ab.b", L"?.b", false},
    {L"Song.mp3", L"SONG.MP3", true},
    {L"song.mp3", L"song", false},
};

TEST(FileMask, MatchesNamesAsWindowsMatchesThem) {
  for (const MaskCase& c : kMasks)
    EXPECT_EQ(forms::MatchesMask(c.name, c.mask), c.matches)
        << testing::PrintToString(std::wstring(c.name)) << " "
        << testing::PrintToString(std::wstring(c.mask));
}

TEST(CaseFolding, CapitalsAndSmallLettersOfEveryScriptFoldToOneCharacter) {
  struct Fold {
    wchar_t from;
    wchar_t to;
  } const folds[] = {
      // clang-format off
      {L'A', L'a'}, {L'z', L'z'}, {L'Ä', L'ä'}, {L'Ÿ', L'ÿ'}, {L'Ā', L'ā'}, {L'ā', L'ā'},
      {L'Σ', L'σ'}, {L'ς', L'σ'}, {L'Ё', L'ё'}, {L'Ա', L'ա'}, {L'Ａ', L'ａ'}, {L'ẞ', L'ß'},
      {L'ǅ', L'ǆ'},            // a title-case letter
      {L'\u13F8', L'\u13F0'},  // Cherokee folds to its capitals
      {L'İ', L'İ'}, {L'ß', L'ß'}, {L'1', L'1'},  // nothing that one character folds to
      {L'\xD801', L'\xD801'},  // a surrogate on its own
      // clang-format on
  };
  for (const Fold& f : folds)
    EXPECT_EQ(forms::FoldCase(f.from), f.to) << std::hex << static_cast<unsigned>(f.from);
#if WCHAR_MAX > 0xFFFF
  EXPECT_EQ(forms::FoldCase(L'\U00010400'), L'\U00010428');  // Deseret, beyond 16 bits
#endif
}

}  // namespace
