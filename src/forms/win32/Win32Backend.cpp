#include "forms/win32/Win32Backend.h"

#include <stdexcept>
#include <vector>

#include "forms/MonitorShare.h"
#include "forms/Text.h"
#include "forms/win32/Colors.h"
#include "forms/win32/Dialogs.h"
#include "forms/win32/DirectoryListing.h"
#include "forms/win32/GdiCanvas.h"
#include "forms/win32/GdiHandles.h"
#include "forms/win32/HelperWindow.h"
#include "forms/win32/PopupMenu.h"
#include "forms/win32/Timers.h"
#include "forms/win32/Win32Api.h"
#include "forms/win32/Win32WindowPeer.h"

namespace forms::win32 {

// The program starts on the primary monitor, at the system's scale; a window moved to a monitor
// of another scale, or a scale changed while it is up, brings the new one (WM_DPICHANGED).
Win32Backend::Win32Backend() : scale_(SystemDpi()) {
  helper_ = std::make_unique<HelperWindow>();
  timers_ = std::make_unique<Timers>(helper_->Hwnd());
  helper_->SetTimerListener([this](UINT_PTR id) { timers_->OnTick(id); });
}

// The timers go first, then the helper window they tick on, then (with shell_) the thread's OLE
// initialisation, if any.
Win32Backend::~Win32Backend() {
  helper_->SetTimerListener({});
  timers_.reset();
  helper_.reset();
}

void Win32Backend::SetExceptionHandler(ExceptionHandler handler) {
  forms::SetExceptionHandler(std::move(handler));
}

std::unique_ptr<WindowPeer> Win32Backend::CreateWindowPeer(const WindowParams& params,
                                                           WindowListener& listener) {
  return std::make_unique<Win32WindowPeer>(params, listener, scale_);
}

TimerId Win32Backend::StartTimer(unsigned intervalMs, std::function<void()> onTick) {
  return timers_->Start(intervalMs, std::move(onTick));
}

void Win32Backend::StopTimer(TimerId id) {
  timers_->Stop(id);
}

void Win32Backend::RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32Backend::QuitMessageLoop() {
  PostQuitMessage(0);
}

void Win32Backend::ShowErrorBox(WindowPeer* owner, const std::wstring& caption,
                                const std::wstring& text) {
  HWND ownerWindow = owner ? HwndOf(owner) : GetActiveWindow();
  MessageBoxW(ownerWindow, text.c_str(), caption.c_str(), MB_ICONSTOP | MB_OK);
}

std::optional<std::wstring> Win32Backend::RunOpenDialog(const OpenDialogParams& params) {
  return RunOpenFileDialog(shell_.Entries(), params);
}

std::optional<std::wstring> Win32Backend::RunFolderDialog(const FolderDialogParams& params) {
  return RunBrowseForFolder(shell_.Entries(), params);
}

std::optional<int> Win32Backend::TrackPopupMenu(WindowPeer* owner,
                                                const std::vector<MenuEntry>& entries,
                                                Point screen) {
  return ShowPopupMenu(owner ? HwndOf(owner) : helper_->Hwnd(), entries, scale_.ToDevice(screen));
}

// The screen in the program's pixels: the corner rule counts them.
int Win32Backend::SystemMetric(Metric metric) {
  switch (metric) {
    case Metric::CxFullScreen:
      return scale_.ToProgram(GetSystemMetrics(SM_CXFULLSCREEN));
    case Metric::CyMaximized:
      return scale_.ToProgram(GetSystemMetrics(SM_CYMAXIMIZED));
    case Metric::CxScreen:
      return scale_.ToProgram(GetSystemMetrics(SM_CXSCREEN));
    case Metric::CyScreen:
      return scale_.ToProgram(GetSystemMetrics(SM_CYSCREEN));
  }
  return 0;
}

Rect Win32Backend::WorkArea() {
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
    area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return scale_.ToProgram(Rect{area.left, area.top, area.right, area.bottom});
}

namespace {
BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT bounds, LPARAM into) {
  reinterpret_cast<std::vector<Rect>*>(into)->push_back(
      Rect{bounds->left, bounds->top, bounds->right, bounds->bottom});
  return TRUE;
}
}  // namespace

// A display change (WM_DISPLAYCHANGE) may take away the monitor a window stood on.  The
// monitors are in device pixels.
bool Win32Backend::ShowsOnAMonitor(const Rect& r) {
  std::vector<Rect> monitors;
  EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
  return ShowsMostOf(scale_.ToDevice(r), monitors);
}

void Win32Backend::SetWorkAreaListener(std::function<void()> onChange) {
  helper_->SetWorkAreaListener(std::move(onChange));
}

Point Win32Backend::CursorPos() {
  POINT p{};
  GetCursorPos(&p);
  return scale_.ToProgram(Point{p.x, p.y});
}

// Measured on the screen's device context, as a window's canvas would draw the text.
Point Win32Backend::MeasureText(const std::wstring& text, const TFont& font) {
  HDC screen = GetDC(nullptr);
  const Point extent = GdiCanvas(screen, scale_.Factor()).TextExtent(text, font);
  ReleaseDC(nullptr, screen);
  return extent;
}

void Win32Backend::DrawFocusRectOnScreen(const Rect& r) {
  WindowDc screen(nullptr);
  if (!screen.Get()) return;
  const RECT box = ToRECT(scale_.ToDevice(r));
  DrawFocusRect(screen.Get(), &box);
}

void Win32Backend::ShellOpen(const std::wstring& target) {
  // The result is not reported, and a shell that cannot be loaded is one more way for the
  // address not to open.
  try {
    shell_.Entries().shellExecute(nullptr, L"open", target.c_str(), nullptr, nullptr,
                                  SW_SHOWNORMAL);
  } catch (const std::runtime_error&) {
  }
}

std::optional<std::vector<uint8_t>> Win32Backend::LoadBitmapResource(const std::wstring& name) {
  // Resource names are kept upper-case and FindResource compares without regard to case.
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, name.c_str(), RT_BITMAP);
  if (!found) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const auto* bytes = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
  if (!bytes || size == 0) return std::nullopt;
  return std::vector<uint8_t>(bytes, bytes + size);
}

bool Win32Backend::SetCurrentDir(const std::wstring& path) {
  // The system's limit for the current directory is MAX_PATH with its terminator.  Wine takes a
  // longer one, and its open dialog then opens in a folder it cannot show and never appears: keep
  // the system's limit here too.
  if (path.size() >= MAX_PATH) return false;
  return SetCurrentDirectoryW(path.c_str()) != FALSE;
}

std::wstring Win32Backend::CurrentDir() {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return {};
  std::wstring dir(needed, L'\0');
  const DWORD written = GetCurrentDirectoryW(needed, dir.data());
  dir.resize(written < needed ? written : 0);
  return dir;
}

std::optional<std::vector<DirectoryEntry>> Win32Backend::ListDirectory(const std::wstring& path,
                                                                       const std::wstring& mask) {
  return ListMatchingEntries(path, mask);
}

}  // namespace forms::win32

namespace forms {

void ShowFallbackErrorBox(const std::exception& e) {
  const std::wstring text = FromUtf8(e.what());
  MessageBoxW(GetActiveWindow(), text.c_str(), L"Error", MB_ICONSTOP | MB_OK);
}

}  // namespace forms
