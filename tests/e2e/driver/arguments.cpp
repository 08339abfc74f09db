/*
 * Sorts the command line once, in the constructor, into options with values, bare flags and
 * positional arguments, which the lookup methods then only read. The number parser stands apart
 * and gives nothing back for text that is not wholly a number; handles are parsed through it.
 */
#include "arguments.h"

#include <cwchar>

namespace wdriver {

namespace {
// Options that take no value; every other "--name" takes the next argument.
const wchar_t* const kFlags[] = {L"--visible"};

bool IsFlag(const std::wstring& name) {
  for (const wchar_t* flag : kFlags) {
    if (name == flag) return true;
  }
  return false;
}
}  // namespace

std::optional<unsigned long long> ParseNumber(const std::wstring& text) {
  if (text.empty()) return std::nullopt;
  wchar_t* end = nullptr;
  bool negative = text[0] == L'-';
  // Base 0 reads 0x10 as 16 and 010 as octal 8. A minus sign wraps the value, so -1 becomes all
  // bits set and a later cast to a signed type restores it.
  unsigned long long value = std::wcstoull(text.c_str() + (negative ? 1 : 0), &end, 0);
  if (end == nullptr || *end != L'\0') return std::nullopt;
  return negative ? static_cast<unsigned long long>(-static_cast<long long>(value)) : value;
}

std::optional<HWND> ParseHandle(const std::wstring& text) {
  auto value = ParseNumber(text);
  if (!value) return std::nullopt;
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(*value));
}

Arguments::Arguments(int argc, wchar_t** argv, int first) {
  for (int i = first; i < argc; ++i) {
    std::wstring arg = argv[i];
    if (arg.rfind(L"--", 0) == 0) {
      if (IsFlag(arg)) {
        flags_.push_back(arg);
      } else if (i + 1 < argc) {
        // The next argument is the value whatever it looks like: after --title, even --visible is
        // taken as the title.
        options_.emplace_back(arg, argv[++i]);
      } else {
        options_.emplace_back(arg, L"");
      }
    } else {
      positional_.push_back(arg);
    }
  }
}

std::optional<std::wstring> Arguments::Option(const std::wstring& name) const {
  for (const auto& [key, value] : options_) {
    // The first of several equal names wins.
    if (key == name) return value;
  }
  return std::nullopt;
}

bool Arguments::Flag(const std::wstring& name) const {
  for (const auto& flag : flags_) {
    if (flag == name) return true;
  }
  return false;
}

}  // namespace wdriver
