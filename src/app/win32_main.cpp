// The program entry on Windows: hands the real backend to the start-up sequence.
#include <string>

#include "app/pinewink.h"
#include "forms/Application.h"
#include "forms/Text.h"
#include "forms/win32/Win32Api.h"
#include "forms/win32/Win32Backend.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  forms::win32::Win32Backend platform;
  // An exception that escapes a window or timer callback is reported the way every handler's
  // failure is: in the application's error box, and the loop goes on.  Before the application
  // exists (or after it has gone) a plain box still tells the user.
  platform.SetExceptionHandler([](const std::exception& e) {
    if (forms::Application) {
      forms::Application->HandleException(e);
    } else {
      const std::wstring text = forms::FromUtf8(e.what());
      MessageBoxW(nullptr, text.c_str(), L"pinewink", MB_OK | MB_ICONSTOP);
    }
  });
  return RunPinewink(platform);
}
