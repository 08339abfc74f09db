// Reading a program from inside it, for the end-to-end tests: another process cannot read a
// menu's items or ask a thread for its DPI awareness, but a call-window-procedure hook runs on
// the program's thread.  The probe exe plants the hook DLL there and sends the window a message
// registered under the probe's name; the hook, seeing that message, answers with text sent to the
// probe's sink window (WM_COPYDATA), found by its class.
#pragma once

#include <windows.h>

#include <string>

namespace hook_probe {

// The probe's side: plants `hookExport` of `hookDll` (a DLL beside the probe exe) on the thread
// of `target`, sends it the message `probeMessage` and prints the answer to standard output.
// Returns the exit status: 0 with the answer, 1 with "error=..." printed.
int AskThroughHook(HWND target, const wchar_t* hookDll, const char* hookExport,
                   const wchar_t* sinkClass, const wchar_t* probeMessage);

// The hook's side: sends the answer to the probe's sink window, if it is there.
void Answer(const wchar_t* sinkClass, const std::wstring& text);

}  // namespace hook_probe
