/*
 * Lists the monitors and changes one display's size and position through the Win32 display calls,
 * reporting by printed lines and a status that is 0 on success.
 */
#include "displays.h"

#include <windows.h>

#include "output.h"

namespace wdriver {

namespace {

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFOEXW info{};
  // The size tells GetMonitorInfoW that this is the extended structure, the one with the device
  // name.
  info.cbSize = sizeof info;
  // Returning TRUE keeps the enumeration going, so an unreadable monitor is merely skipped.
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  PrintLine("monitor", Utf8(info.szDevice) + " " + RectText(info.rcMonitor));
  if (info.dwFlags & MONITORINFOF_PRIMARY) PrintLine("primary", Utf8(info.szDevice));
  return TRUE;
}

}  // namespace

int PrintMonitors() {
  if (!EnumDisplayMonitors(nullptr, nullptr, &PrintMonitor, 0)) return Fail("no monitors");
  return 0;
}

int SetDisplay(const std::wstring& device, int width, int height, int x, int y) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  // Only the fields flagged here are taken from the mode.
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_POSITION;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmPosition.x = x;
  mode.dmPosition.y = y;
  // Stored first, then applied with every other stored setting, as the system's settings do.
  const LONG stored = ChangeDisplaySettingsExW(device.c_str(), &mode, nullptr,
                                               CDS_UPDATEREGISTRY | CDS_NORESET, nullptr);
  // Any other result counts as failure, even one that asks for a restart.
  if (stored != DISP_CHANGE_SUCCESSFUL)
    return Fail("the display settings refused the change: " + std::to_string(stored));
  const LONG applied = ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr);
  // The stored settings remain in the registry when this step fails.
  if (applied != DISP_CHANGE_SUCCESSFUL)
    return Fail("the display settings were not applied: " + std::to_string(applied));
  PrintLine("changed", 1);
  return 0;
}

}  // namespace wdriver
