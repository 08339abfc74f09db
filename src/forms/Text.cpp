/*
 * Forwards both conversions to base/utf8.h, which holds the actual rules.
 */
#include "forms/Text.h"

#include "base/utf8.h"

namespace forms {

std::string ToUtf8(const std::wstring& text) {
  return base::ToUtf8(text);
}

std::wstring FromUtf8(const std::string& text) {
  return base::FromUtf8(text);
}

}  // namespace forms
