// The Linux desktop platform under the form layer: GTK 3 windows (on X11, or on a Wayland
// compositor, the tree and its hint as layer surfaces), GLib timers, the desktop's own menus,
// boxes and file choosers, cairo drawing.  One object per program, created and used on the GUI
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "forms/Backend.h"
#include "forms/ExceptionShield.h"
#include "forms/gtk/Timers.h"

namespace forms::gtk {

// Finds a program resource by name (a bitmap as a packed DIB); empty when there is none.  The
// program's resources are compiled into it: the entry point hands the backend their table.
using ResourceFinder = std::function<std::span<const uint8_t>(const std::wstring& name)>;

class WorkAreaWatch;

class GtkBackend : public Backend {
 public:
  // Opens the display (OpenDisplayAsTheProgramDoes: Wayland with layer shell, else X11).  Throws
  // std::runtime_error when there is no display.
  explicit GtkBackend(ResourceFinder resources = {});
  ~GtkBackend() override;
  GtkBackend(const GtkBackend&) = delete;
  GtkBackend& operator=(const GtkBackend&) = delete;

  // Who hears an exception that escapes a listener or a timer callback: the program passes its
  // application's default handler.  Without one, an error box shows the message.
  void SetExceptionHandler(ExceptionHandler handler);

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
  Rect WorkArea() override;
  void SetWorkAreaListener(std::function<void()> onChange) override;
  bool ShowsOnAMonitor(const Rect& r) override;
  // The monitor under the point, or the nearest one.
  Rect ScreenAt(Point p) override;
  Point CursorPos() override;
  Point MeasureText(const std::wstring& text, const TFont& font) override;
  void DrawFocusRectOnScreen(const Rect&) override;
  void ShellOpen(const std::wstring& target) override;
  std::optional<std::vector<uint8_t>> LoadBitmapResource(const std::wstring& name) override;

  bool SetCurrentDir(const std::wstring& path) override;
  std::wstring CurrentDir() override;
  std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::wstring& path,
                                                           const std::wstring& mask) override;

 private:
  ResourceFinder resources_;
  Timers timers_;
  std::unique_ptr<WorkAreaWatch> workAreaWatch_;  // while a listener is set
};

}  // namespace forms::gtk
