#include "forms/FileMask.h"

#include "forms/CaseFolding.h"

namespace forms {

namespace {

// Backtracks only to the last '*': each later '*' makes the earlier ones' choices final, so the
// work grows with the name's length times the mask's, never exponentially.
bool Glob(const wchar_t* name, const wchar_t* mask) {
  const wchar_t* star = nullptr;
  const wchar_t* resume = nullptr;
  while (*name) {
    if (*mask == L'*') {
      star = mask++;
      resume = name;
    } else if (*mask == L'?' || *mask == *name) {
      ++mask;
      ++name;
    } else if (star) {
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == L'*') ++mask;
  return *mask == 0;
}

}  // namespace

bool MatchesMask(const std::wstring& name, const std::wstring& mask) {
  if (mask.empty() || mask == L"*" || mask == L"*.*") return true;
  return Glob(FoldCase(name).c_str(), FoldCase(mask).c_str());
}

}  // namespace forms
