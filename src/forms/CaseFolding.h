// Letter case ignored as Unicode defines it (simple case folding: "É" and "é", "Σ", "σ" and
// "ς" fold to one character), whatever the C library's locale: a program that sets none is in
// "C", where towlower knows only the ASCII letters.
#pragma once

#include <string>

namespace forms {

// One character to one: a fold that would take several ("ß" to "ss") leaves it as it is. With a
// 16-bit wchar_t (Windows) a character outside the Basic Multilingual Plane is two surrogates,
// which fold to themselves, as the Windows file system's own case table leaves them.
wchar_t FoldCase(wchar_t c);
std::wstring FoldCase(std::wstring text);

}  // namespace forms
