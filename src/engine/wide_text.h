// UTF-8 texts of the contract as the wide texts that the Windows calls take.
#pragma once

#ifdef _WIN32
#include <string>

#include "base/utf8.h"

namespace elamp {

// Empty for an empty or malformed text: a name that is not exactly what the caller meant must
// not open another file.  A lone surrogate (a legal NTFS name) comes through as itself.
inline std::wstring Widen(const std::string& utf8) {
  return base::FromUtf8Exactly(utf8).value_or(std::wstring());
}

}  // namespace elamp
#endif
