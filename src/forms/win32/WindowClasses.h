// One window class per kind of window (and per double-click setting, which is a class style).
#pragma once

#include "forms/Backend.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

// The class names, for tests and for drivers that look for the program's windows.
inline constexpr const wchar_t* kApplicationClass = L"PinewinkApplication";
inline constexpr const wchar_t* kPopupClass = L"PinewinkPopup";
inline constexpr const wchar_t* kPopupDblClkClass = L"PinewinkPopupDblClk";
inline constexpr const wchar_t* kDialogClass = L"PinewinkDialog";
inline constexpr const wchar_t* kDialogDblClkClass = L"PinewinkDialogDblClk";
inline constexpr const wchar_t* kToolClass = L"PinewinkTool";
inline constexpr const wchar_t* kToolDblClkClass = L"PinewinkToolDblClk";
inline constexpr const wchar_t* kHelperClass = L"PinewinkHelper";

// Registers the class on first use (with procedure as its window procedure) and returns its
// name.  Throws std::runtime_error when the system refuses the class.
const wchar_t* WindowClassFor(WindowKind kind, bool doubleClicks, WNDPROC procedure);
const wchar_t* HelperWindowClass(WNDPROC procedure);

}  // namespace forms::win32
