// A deterministic backend for tests: virtual time, scripted answers for every modal choice, and
// a recorded screen that a test can inspect the way a user would look at it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "forms/Backend.h"
#include "forms/TimerIds.h"
#include "forms/sim/SimWindowPeer.h"

namespace forms::sim {

class SimBackend;

struct ErrorBoxRecord {
  uintptr_t owner;
  std::wstring caption;
  std::wstring text;
};

struct MenuRecord {
  std::vector<MenuEntry> entries;
  Point at;
};

class SimBackend : public Backend {
 public:
  SimBackend();
  ~SimBackend() override;

  // Backend
  std::unique_ptr<WindowPeer> CreateWindowPeer(const WindowParams&, WindowListener&) override;
  TimerId StartTimer(unsigned intervalMs, std::function<void()> onTick) override;
  void StopTimer(TimerId) override;
  void RunMessageLoop() override;
  void QuitMessageLoop() override;
  void ShowErrorBox(WindowPeer* owner, const std::wstring& caption,
                    const std::wstring& text) override;
  std::optional<std::wstring> RunOpenDialog(const OpenDialogParams&) override;
  std::optional<std::wstring> RunFolderDialog(const FolderDialogParams&) override;
  std::optional<int> TrackPopupMenu(WindowPeer* owner, const std::vector<MenuEntry>&,
                                    Point screen) override;
  int SystemMetric(Metric) override;
  Rect WorkArea() override { return workArea_; }
  void SetWorkAreaListener(std::function<void()> onChange) override;
  bool ShowsOnAMonitor(const Rect& r) override;
  Point CursorPos() override { return cursor; }
  Point MeasureText(const std::wstring& text, const TFont& font) override;
  void DrawFocusRectOnScreen(const Rect&) override;
  void ShellOpen(const std::wstring& target) override;
  std::optional<std::vector<uint8_t>> LoadBitmapResource(const std::wstring& name) override;
  bool SetCurrentDir(const std::wstring& path) override;
  std::wstring CurrentDir() override;
  // Lists the real folder; as the system does, a name matches the mask by its long name or by
  // the short (8.3) name the sim makes up for it.
  std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::wstring& path,
                                                           const std::wstring& mask) override;

  // Virtual time.  Advance fires every tick that falls due, in order of time and then of timer
  // creation; handlers may themselves open modal boxes that advance time further.
  uint64_t Now() const { return now_; }
  void Advance(unsigned ms);
  int ActiveTimerCount() const;
  // From now on the system refuses new timers once this many run (0: no limit).
  void LimitTimers(int count) { timerLimit_ = count; }

  // Scripted answers.  Each modal call takes the next answer of its kind; a call without one is a
  // test error (std::logic_error).  While a dialog or box is "up", msUp of virtual time pass.
  void ScriptOpenDialog(std::optional<std::wstring> answer, unsigned msUp = 0);
  void ScriptFolderDialog(std::optional<std::wstring> answer, unsigned msUp = 0);
  void ScriptMenuChoice(std::optional<std::wstring> caption);  // nothing: dismissed
  void ScriptErrorBoxTime(unsigned msUp) { errorBoxMs_ = msUp; }
  // The pointer path of the next drag (screen points) and whether it ends in a release.  A drag
  // loop with nothing scripted ends at once, as a lost capture does.
  void ScriptDrag(std::vector<Point> moves, bool released = true);

  // The screen.
  void SetMetric(Metric m, int value) { metrics_[m] = value; }
  void SetWorkArea(const Rect& area) { workArea_ = area; }
  // The monitors' rectangles; none set: one screen without edges, on which every window shows.
  void SetMonitors(std::vector<Rect> monitors) { monitors_ = std::move(monitors); }
  // The system's word that the work area changed, which comes after the change: a test sets the
  // new metrics and work area first, then announces them.
  void AnnounceWorkAreaChange();
  bool HearsWorkAreaChanges() const { return static_cast<bool>(workAreaListener_); }
  Point cursor{0, 0};
  std::vector<SimWindowPeer*> Windows() const { return windows_; }
  SimWindowPeer* FindWindow(const std::wstring& caption) const;
  SimWindowPeer* ActiveWindow() const { return active_; }
  void Activate(SimWindowPeer* w) { active_ = w; }
  // The taskbar shows a button while a visible window is unowned and not a tool window.
  bool TaskbarButtonShown() const;

  // Resources: the loader answers LoadBitmapResource (a name never found by default).
  std::function<std::optional<std::vector<uint8_t>>(const std::wstring&)> resources;
  // File attributes the sim cannot read from the disk: names (full paths) marked here count as
  // hidden or system; names beginning with '.' are hidden too.
  std::set<std::wstring> hiddenFiles, systemFiles;

  // What happened, for tests: one line per platform call in order ("Show #2", "TopMost #2 1",
  // "Region #2", "Hide #1", "FocusRect l,t,r,b", "Move #2 x,y", "ErrorBox <text>"...).
  std::vector<std::string> log;
  std::vector<ErrorBoxRecord> errorBoxes;
  std::vector<OpenDialogParams> openDialogs;
  std::vector<FolderDialogParams> folderDialogs;
  std::vector<MenuRecord> menus;
  std::vector<std::wstring> shellOpened;
  std::vector<Rect> focusRects;
  bool quitPosted = false;

  // Internal: called by SimWindowPeer.
  void Record(const std::string& line) { log.push_back(line); }
  void Forget(SimWindowPeer* w);

 private:
  struct Timer {
    unsigned interval;
    uint64_t due;
    std::function<void()> onTick;
  };
  struct Modal {
    std::optional<std::wstring> answer;
    unsigned msUp;
  };
  Modal NextModal(std::deque<Modal>& script, const char* what);

  uint64_t now_ = 0;
  TimerIds timerIds_;
  std::map<TimerId, Timer> timers_;
  int timerLimit_ = 0;
  std::deque<Modal> openScript_, folderScript_;
  std::deque<std::optional<std::wstring>> menuScript_;
  std::deque<std::pair<std::vector<Point>, bool>> dragScript_;
  unsigned errorBoxMs_ = 0;
  std::map<Metric, int> metrics_;
  Rect workArea_;
  std::vector<Rect> monitors_;
  std::function<void()> workAreaListener_;
  std::vector<SimWindowPeer*> windows_;
  SimWindowPeer* active_ = nullptr;
  uintptr_t nextWindowId_ = 1;
  std::wstring currentDir_;
  friend class SimWindowPeer;
};

}  // namespace forms::sim
