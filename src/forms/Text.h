// Conversions between the layer's wide texts and the UTF-8 that the player and the engine use:
// the rule of base/utf8.h (overlong forms refused, a lone surrogate carried through), with a
// byte that does not belong to a valid sequence shown as U+FFFD.
#pragma once

#include <string>

namespace forms {

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

}  // namespace forms
