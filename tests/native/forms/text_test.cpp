/*
 * Checks the conversion between wide text and UTF-8 in both directions, including malformed input.
 */
#include <gtest/gtest.h>

#include "forms/Text.h"

TEST(Utf8, RoundTripsTextFromEveryScript) {
  const std::wstring texts[] = {L"plain.mp3", L"Песня.mp3", L"Ελληνικά", L"音楽フォルダ",
                                L"\U0001F384 tree.mp3", L""};
  for (const std::wstring& t : texts) EXPECT_EQ(forms::FromUtf8(forms::ToUtf8(t)), t);
  EXPECT_EQ(forms::ToUtf8(L"\u00e9"), "\xc3\xa9");
  EXPECT_EQ(forms::ToUtf8(L"\U0001F384"), "\xf0\x9f\x8e\x84");
}

TEST(Utf8, BrokenSequencesBecomeReplacementCharacters) {
  EXPECT_EQ(forms::FromUtf8("a\xc3"), L"a\uFFFD");
  EXPECT_EQ(forms::FromUtf8("\x80z"), L"\uFFFDz");
  // E2 lacks its continuation byte and A1 has no lead byte, so each is replaced, while 0x28
  // between them survives as a parenthesis.
  EXPECT_EQ(forms::FromUtf8("\xe2\x28\xa1"), L"\uFFFD(\uFFFD");
}
