// The controls inside another process's dialogs (an open dialog, a folder browser, an error box):
// listing them with their texts, and typing a text into one as a user would.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace wdriver {

// One line per descendant window, in z-order within each parent:
// "control=HWND parent=HWND id=N class=C visible=0|1 enabled=0|1 text=TEXT" (the text last).
int PrintControls(HWND dialog);

// Sets a control's text (WM_SETTEXT, which Wine carries across processes).  The text comes as
// the hex digits of its UTF-8 bytes, so that no command-line code page can mangle a name in any
// script of the world.
int SetControlText(HWND control, const std::wstring& utf8Hex);

// A text given as the hex digits of its UTF-8 bytes, or nothing if it is not one.
std::optional<std::wstring> WideFromUtf8Hex(const std::wstring& utf8Hex);

}  // namespace wdriver
