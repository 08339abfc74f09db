// The test side of wdriver.exe: each call runs the driver under Wine (same prefix, same
// wineserver as the program) and turns its answer into plain structs.  A driver failure throws,
// with the driver's own words, so that the test fails with a reason.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/process.h"

namespace e2e {

using Hwnd = std::uint64_t;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rect& rect);

struct WindowFacts {
  bool exists = false;
  Hwnd hwnd = 0;
  unsigned pid = 0;  // the Windows process id (not the Linux PID)
  std::string className;
  std::string title;
  bool visible = false;
  bool iconic = false;
  Hwnd owner = 0;
  std::string ownerClass;
  bool ownerVisible = false;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  bool popup = false;
  bool caption = false;
  bool topmost = false;
  bool toolWindow = false;
  bool appWindow = false;
  bool taskbarButton = false;  // by the shell's rule
  Rect windowRect;
  Rect clientRect;
  std::string region;  // "none" (no region of its own), "empty", "simple", "complex"
  Rect regionBox;
  std::vector<Rect> regionRects;  // window coordinates
};

// One top-level window as "windows" and "taskbar" list it.
struct WindowSummary {
  Hwnd hwnd = 0;
  unsigned pid = 0;
  bool visible = false;
  Hwnd owner = 0;
  bool topmost = false;
  bool toolWindow = false;
  bool appWindow = false;
  bool taskbarButton = false;
  std::string className;
  std::string title;
};

struct ProcessResources {
  long long gdiObjects = 0;   // Wine 8 does not count these: always 0 there
  long long userObjects = 0;  // likewise
  long long handles = -1;     // Wine 8 answers 0; -1 if the call failed
  long long workingSet = 0;
  long long peakWorkingSet = 0;
  long long privateBytes = 0;  // Wine 8 answers 0
  bool running = false;
};

struct WindowQuery {
  std::optional<std::string> title;      // exact
  std::optional<std::string> className;  // exact
  std::optional<unsigned> pid;
  bool visibleOnly = false;

  static WindowQuery WithClass(std::string name, bool visible = false) {
    WindowQuery query;
    query.className = std::move(name);
    query.visibleOnly = visible;
    return query;
  }
  static WindowQuery WithTitle(std::string title, bool visible = false) {
    WindowQuery query;
    query.title = std::move(title);
    query.visibleOnly = visible;
    return query;
  }
};

class Driver {
 public:
  explicit Driver(std::filesystem::path exe = {});  // default: wdriver.exe in the win32 bin

  // Waits up to `wait` for a matching top-level window.
  std::optional<Hwnd> FindWindow(const WindowQuery& query, std::chrono::milliseconds wait = 0ms);
  bool WaitWindowGone(Hwnd window, std::chrono::milliseconds wait);
  WindowFacts Info(Hwnd window);
  std::vector<WindowSummary> Windows(unsigned pid);
  // The windows of a process that would get a taskbar button.
  std::vector<WindowSummary> TaskbarButtons(unsigned pid);
  std::vector<unsigned> ProcessIds(const std::string& exeName);
  // message: a number, a name such as "WM_CLOSE", or "WM_APP+3".
  void Post(Hwnd window, const std::string& message, std::uint64_t wParam = 0,
            std::int64_t lParam = 0);
  ProcessResources Resources(unsigned pid);
  int Metric(const std::string& name);  // "SM_CXSCREEN", ...
  Rect WorkArea();
  Hwnd RootWindowAt(int x, int y);  // 0 over the bare desktop
  Hwnd Foreground();
  void Terminate(unsigned pid);

  // The raw answer of one call (for what the wrappers do not cover).
  CommandResult Call(const std::vector<std::string>& args,
                     std::chrono::milliseconds deadline = 60s);

 private:
  std::string CallChecked(const std::vector<std::string>& args,
                          std::chrono::milliseconds deadline = 60s);
  std::filesystem::path exe_;
};

std::string HwndText(Hwnd window);

}  // namespace e2e
