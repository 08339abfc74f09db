// Conversions between the layer's wide texts and the UTF-8 that the player and the engine use.
#pragma once

#include <string>

namespace forms {

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

}  // namespace forms
