// UTF-8 <-> wide text, one rule in both directions for every part of the program.
//
// wchar_t is UTF-16 on Windows and UTF-32 elsewhere.  A file name on Windows may hold a lone
// surrogate (NTFS takes any 16-bit units), and such a file must still open when its name has
// travelled through UTF-8 to the engine and back: a lone surrogate is therefore written as its
// three-byte form and read back as itself, the way WTF-8 does.  A surrogate pair is always one
// four-byte sequence, so a text that is valid UTF-16 becomes plain UTF-8.
//
// What is refused on reading: overlong forms (C0 AF is not "/"), values beyond U+10FFFF, a
// surrogate pair written as two three-byte halves, and any sequence that is cut short or has a
// stray continuation byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Never fails: a wide text is always representable.  A unit beyond U+10FFFF (possible only in a
// 32-bit wchar_t) is written as U+FFFD.
std::string ToUtf8(std::wstring_view wide);

// For showing a text: each byte that does not start a valid sequence becomes U+FFFD.
std::wstring FromUtf8(std::string_view utf8);

// For a name that must be exact (a file to open): nothing when any sequence is invalid.
std::optional<std::wstring> FromUtf8Exactly(std::string_view utf8);

}  // namespace base
