// The Windows headers the backend uses, in the order they need (windows.h first), made to live
// with the form layer's own names: wingdi.h's RGB and winuser.h's DrawText macros would otherwise
// rewrite forms::RGB and Canvas::DrawText wherever both are seen.  Include this instead of any
// Windows header.
#pragma once

// clang-format off
#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include <commdlg.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

#undef RGB
#undef DrawText
