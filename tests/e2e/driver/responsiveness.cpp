#include "responsiveness.h"

#include "output.h"

namespace wdriver {

int MeasureResponsiveness(HWND window, DWORD durationMs) {
  if (!IsWindow(window)) return Fail("no such window");
  // A hung program must not hang the driver: one answer may take at most this long.
  constexpr UINT kGiveUpMs = 30000;
  const DWORD start = GetTickCount();
  DWORD longest = 0;
  long long answers = 0;
  while (GetTickCount() - start < durationMs) {
    const DWORD asked = GetTickCount();
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kGiveUpMs, &ignored)) {
      if (!IsWindow(window)) break;
      return Fail("the window did not answer within 30 s");
    }
    const DWORD took = GetTickCount() - asked;
    if (took > longest) longest = took;
    ++answers;
    Sleep(10);
  }
  PrintLine("longest_ms", static_cast<long long>(longest));
  PrintLine("answers", answers);
  return 0;
}

}  // namespace wdriver
