// How long another process's GUI thread keeps a window waiting: a program that blocks its
// message loop (a long folder scan) freezes everything that loop drives, the twinkle included.
#pragma once

#include <windows.h>

namespace wdriver {

// Sends WM_NULL to the window again and again for `durationMs` and prints the longest time one
// answer took ("longest_ms=..."), with the number of answers ("answers=...").
int MeasureResponsiveness(HWND window, DWORD durationMs);

}  // namespace wdriver
