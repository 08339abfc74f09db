// UTF-16 (Windows' wide text) to UTF-8 and back, for the Windows half of esplay.
#pragma once

#include <string>

namespace esplay {

std::string ToUtf8(const std::wstring& wide);
std::wstring ToWide(const std::string& utf8);

}  // namespace esplay
