#include "forms/CaseFolding.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace forms {

namespace {

struct FoldRun {
  char32_t first;
  char32_t last;
  int32_t delta;
  int32_t stride;
};

// 200-odd runs instead of 1,400-odd pairs; sorted by first character, and they do not overlap.
constexpr FoldRun kRuns[] = {
#include "forms/CaseFoldingRuns.inc"
};

}  // namespace

wchar_t FoldCase(wchar_t c) {
  const auto code = static_cast<char32_t>(c);
  const FoldRun* run = std::lower_bound(std::begin(kRuns), std::end(kRuns), code,
                                        [](const FoldRun& r, char32_t x) { return r.last < x; });
  if (run == std::end(kRuns) || code < run->first || (code - run->first) % run->stride != 0)
    return c;
  return static_cast<wchar_t>(static_cast<int32_t>(code) + run->delta);
}

std::wstring FoldCase(std::wstring text) {
  for (wchar_t& c : text) c = FoldCase(c);
  return text;
}

}  // namespace forms
