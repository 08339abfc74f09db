// One window class per kind of window (and per double-click setting, which is a class style),
// and for windows with an icon one per icon too: the class carries the icon.
#pragma once

#include "forms/Backend.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

// The class names, for tests and for drivers that look for the program's windows.  The class of a
// window with an icon adds a full stop and the icon's resource name ("PinewinkPopup.MAINICON").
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
//
// A window's icon is its class's, in both sizes, loaded from iconResource when the class is
// registered (a missing resource means no icon) and kept with the class for the life of the
// process.  Under Wine a class icon costs a window nothing as it is created, whereas WM_SETICON
// makes the X11 driver convert both icons into window properties there and then, which delayed
// the ornament's first appearance by a millisecond or more.
const wchar_t* WindowClassFor(WindowKind kind, bool doubleClicks, const std::wstring& iconResource,
                              WNDPROC procedure);
const wchar_t* HelperWindowClass(WNDPROC procedure);

}  // namespace forms::win32
