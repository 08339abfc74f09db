/*
 * Enumerates top-level windows, filters them, and prints what the system knows about them. Both
 * the search by process and the search by query start from a fresh list, so nothing is cached and
 * a window may vanish between being listed and being asked about. Facts come in two forms: one
 * line for each fact of a single window, or one summary line for each window. Both use the same
 * taskbar rule, so their answers agree.
 */
#include "window_facts.h"

#include <cstdio>
#include <iterator>
#include <memory>

#include "output.h"

namespace wdriver {

namespace {

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  // TRUE keeps the enumeration going; FALSE would end it after the first window.
  return TRUE;
}

DWORD ProcessOf(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  return processId;
}

bool HasExStyle(HWND window, DWORD bits) {
  return (static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) & bits) != 0;
}

const char* RegionKindName(int kind) {
  switch (kind) {
    case NULLREGION:
      return "empty";
    case SIMPLEREGION:
      return "simple";
    case COMPLEXREGION:
      return "complex";
    default:
      return "none";  // ERROR: the window has no region of its own
  }
}

// Prints the kind of the window's shape region and, when there is one, its bounding box and every
// rectangle it is made of.
void PrintRegion(HWND window) {
  // GetWindowRgn copies into a region that must already exist, so an empty one is made first. The
  // copy belongs to this function and is deleted at the end.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  int kind = GetWindowRgn(window, region);
  PrintLine("region", RegionKindName(kind));
  if (kind == NULLREGION || kind == SIMPLEREGION || kind == COMPLEXREGION) {
    // Called without a buffer, GetRegionData returns the number of bytes needed, header and
    // rectangles together.
    DWORD size = GetRegionData(region, 0, nullptr);
    std::unique_ptr<BYTE[]> buffer(new BYTE[size]);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.get());
    if (size != 0 && GetRegionData(region, size, data) == size) {
      PrintLine("region_box", RectText(data->rdh.rcBound));
      PrintLine("region_rects", static_cast<long long>(data->rdh.nCount));
      // The rectangles lie one after another behind the header, and nCount says how many there
      // are.
      const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
      for (DWORD i = 0; i < data->rdh.nCount; ++i) PrintLine("region_rect", RectText(rects[i]));
    }
  }
  DeleteObject(region);
}

}  // namespace

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> WindowsOfProcess(DWORD processId) {
  std::vector<HWND> mine;
  for (HWND window : TopLevelWindows()) {
    if (ProcessOf(window) == processId) mine.push_back(window);
  }
  return mine;
}

// Returns the first window, in the order EnumWindows gives them, that passes every filter that is
// set, or null. Class and title must match in full and in case: a title filter of Note does not
// find Notepad.
HWND FindWindowMatching(const WindowQuery& query) {
  for (HWND window : TopLevelWindows()) {
    if (query.processId && ProcessOf(window) != *query.processId) continue;
    if (query.visibleOnly && !IsWindowVisible(window)) continue;
    if (query.className && ClassOf(window) != *query.className) continue;
    if (query.title && TitleOf(window) != *query.title) continue;
    return window;
  }
  return nullptr;
}

// Applies the shell's usual rule to the window's styles; it does not ask a taskbar. A hidden
// window has no button, and WS_EX_APPWINDOW forces one. Otherwise the window must have no owner
// and not be a tool window, so an owned dialog gets a button only with WS_EX_APPWINDOW.
bool WouldHaveTaskbarButton(HWND window) {
  if (!IsWindowVisible(window)) return false;
  if (HasExStyle(window, WS_EX_APPWINDOW)) return true;
  return GetWindow(window, GW_OWNER) == nullptr && !HasExStyle(window, WS_EX_TOOLWINDOW);
}

std::wstring TitleOf(HWND window) {
  wchar_t buffer[512];
  // InternalGetWindowText reads the stored title without sending a message, so a hung program
  // cannot block the driver here. Titles longer than 511 characters are cut.
  int length = InternalGetWindowText(window, buffer, static_cast<int>(std::size(buffer)));
  return std::wstring(buffer, static_cast<size_t>(length > 0 ? length : 0));
}

std::wstring ClassOf(HWND window) {
  wchar_t buffer[256];
  int length = GetClassNameW(window, buffer, static_cast<int>(std::size(buffer)));
  // A failed call returns 0 and gives an empty name, so the uninitialised buffer is never read.
  return std::wstring(buffer, static_cast<size_t>(length > 0 ? length : 0));
}

void PrintWindowFacts(HWND window) {
  PrintLine("hwnd", HandleText(window));
  // For a window that is gone, the output is just the handle and exists=0; a reader must not
  // expect the other keys.
  if (!IsWindow(window)) {
    PrintLine("exists", 0);
    return;
  }
  PrintLine("exists", 1);
  DWORD processId = 0;
  DWORD threadId = GetWindowThreadProcessId(window, &processId);
  PrintLine("pid", static_cast<long long>(processId));
  PrintLine("tid", static_cast<long long>(threadId));
  PrintLine("class", OneLine(ClassOf(window)));
  PrintLine("title", OneLine(TitleOf(window)));
  PrintLine("visible", IsWindowVisible(window) ? 1 : 0);
  PrintLine("iconic", IsIconic(window) ? 1 : 0);
  PrintLine("enabled", IsWindowEnabled(window) ? 1 : 0);
  HWND owner = GetWindow(window, GW_OWNER);
  PrintLine("owner", HandleText(owner));
  PrintLine("owner_class", owner ? OneLine(ClassOf(owner)) : "");
  // A window without an owner prints 0 here, the same as one whose owner is hidden; the owner
  // line, 0x0 or not, tells them apart.
  PrintLine("owner_visible", owner && IsWindowVisible(owner) ? 1 : 0);
  auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  PrintLine("style", Hex(style));
  PrintLine("exstyle", Hex(exStyle));
  PrintLine("popup", (style & WS_POPUP) ? 1 : 0);
  // WS_CAPTION is made of two bits, one of them WS_BORDER, so both must be set. A plain non-zero
  // test would report a caption for a window that has only a border.
  PrintLine("caption", (style & WS_CAPTION) == WS_CAPTION ? 1 : 0);
  PrintLine("topmost", (exStyle & WS_EX_TOPMOST) ? 1 : 0);
  PrintLine("toolwindow", (exStyle & WS_EX_TOOLWINDOW) ? 1 : 0);
  PrintLine("appwindow", (exStyle & WS_EX_APPWINDOW) ? 1 : 0);
  PrintLine("taskbar_button", WouldHaveTaskbarButton(window) ? 1 : 0);
  RECT rect{};
  GetWindowRect(window, &rect);
  PrintLine("window_rect", RectText(rect));
  // The window rectangle is in screen coordinates, while the client one starts at 0 0, so its
  // right and bottom are the width and height.
  GetClientRect(window, &rect);
  PrintLine("client_rect", RectText(rect));
  PrintRegion(window);
}

void PrintWindowSummary(HWND window) {
  DWORD exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  std::string line = "window=" + HandleText(window);
  line += " pid=" + std::to_string(ProcessOf(window));
  line += " visible=" + std::to_string(IsWindowVisible(window) ? 1 : 0);
  line += " owner=" + HandleText(GetWindow(window, GW_OWNER));
  line += " topmost=" + std::to_string((exStyle & WS_EX_TOPMOST) ? 1 : 0);
  line += " toolwindow=" + std::to_string((exStyle & WS_EX_TOOLWINDOW) ? 1 : 0);
  line += " appwindow=" + std::to_string((exStyle & WS_EX_APPWINDOW) ? 1 : 0);
  line += " taskbar_button=" + std::to_string(WouldHaveTaskbarButton(window) ? 1 : 0);
  line += " class=" + OneLine(ClassOf(window));
  // The title comes last because it may contain spaces and equals signs; a reader can take
  // everything after title= as its value.
  line += " title=" + OneLine(TitleOf(window)) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace wdriver
