// The real platform under the form layer: Win32 windows, message-loop timers, the system's modal
// boxes and dialogs, GDI drawing.  One object per program, created and used on the GUI thread.
#pragma once

#include <memory>

#include "forms/Backend.h"
#include "forms/ExceptionShield.h"
#include "forms/win32/DisplayScale.h"
#include "forms/win32/ShellLibraries.h"

namespace forms::win32 {

class HelperWindow;
class Timers;

class Win32Backend : public Backend {
 public:
  // Creates the backend's hidden window.  The shell's libraries and OLE are taken on by the
  // first dialog or shell call, on the GUI thread, not here: the window must appear quickly.
  Win32Backend();
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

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
  DisplayScale scale_;
  ShellLibraries shell_;
  std::unique_ptr<HelperWindow> helper_;
  std::unique_ptr<Timers> timers_;
};

}  // namespace forms::win32
