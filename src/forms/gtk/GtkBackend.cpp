#include "forms/gtk/GtkBackend.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "forms/MonitorShare.h"
#include "forms/Text.h"
#include "forms/gtk/CairoCanvas.h"
#include "forms/gtk/Dialogs.h"
#include "forms/gtk/DirectPaint.h"
#include "forms/gtk/DirectoryListing.h"
#include "forms/gtk/Display.h"
#include "forms/gtk/GtkHandles.h"
#include "forms/gtk/GtkWindowPeer.h"
#include "forms/gtk/MainLoop.h"
#include "forms/gtk/MonitorGeometry.h"
#include "forms/gtk/PopupMenu.h"
#include "forms/gtk/PrimaryWorkArea.h"
#include "forms/gtk/ScreenFocusRect.h"
#include "forms/gtk/WorkAreaWatch.h"

namespace forms::gtk {

namespace {

// The window a modal dialog belongs to: its owner when that is a real, shown window.
GtkWindow* ParentOf(WindowPeer* owner) {
  auto* peer = dynamic_cast<GtkWindowPeer*>(owner);
  if (!peer || peer->Kind() == WindowKind::Application || !peer->IsVisible()) return nullptr;
  return peer->Window();
}

// The frame the system adds to a maximized window's size on each side; the ornament's corner
// is computed from that size, as on Windows.
constexpr int kMaximizedFrame = 4;

}  // namespace

// A timer's tick paints what its handler changed as it returns (DirectPaint::RunPending).
GtkBackend::GtkBackend(ResourceFinder resources)
    : resources_(std::move(resources)), timers_([] { DirectPaint::RunPending(); }) {
  if (!OpenDisplayAsTheProgramDoes()) throw std::runtime_error("Cannot open the display");
}

GtkBackend::~GtkBackend() = default;

void GtkBackend::SetExceptionHandler(ExceptionHandler handler) {
  forms::SetExceptionHandler(std::move(handler));
}

std::unique_ptr<WindowPeer> GtkBackend::CreateWindowPeer(const WindowParams& params,
                                                         WindowListener& listener) {
  return std::make_unique<GtkWindowPeer>(params, listener);
}

TimerId GtkBackend::StartTimer(unsigned intervalMs, std::function<void()> onTick) {
  return timers_.Start(intervalMs, std::move(onTick));
}

void GtkBackend::StopTimer(TimerId id) {
  timers_.Stop(id);
}

void GtkBackend::RunMessageLoop() {
  RunMainLoop();
}

void GtkBackend::QuitMessageLoop() {
  RequestQuit();
}

void GtkBackend::ShowErrorBox(WindowPeer* owner, const std::wstring& caption,
                              const std::wstring& text) {
  RunErrorBox(ParentOf(owner), caption, text);
}

std::optional<std::wstring> GtkBackend::RunOpenDialog(const OpenDialogParams& params) {
  return RunOpenFileChooser(ParentOf(params.owner), params);
}

std::optional<std::wstring> GtkBackend::RunFolderDialog(const FolderDialogParams& params) {
  return RunFolderChooser(ParentOf(params.owner), params);
}

std::optional<int> GtkBackend::TrackPopupMenu(WindowPeer* owner,
                                              const std::vector<MenuEntry>& entries, Point screen) {
  // A Wayland menu is a popup of a surface of the program's, placed relative to it.
  GtkWindowPeer* peer = dynamic_cast<GtkWindowPeer*>(owner);
  if (peer && peer->IsVisible() && peer->MenusArePopupsOfIt()) {
    const Rect at = peer->Bounds();
    return ShowPopupMenu(
        entries, screen,
        MenuParent{gtk_widget_get_window(GTK_WIDGET(peer->Window())), Point{at.left, at.top}});
  }
  return ShowPopupMenu(entries, screen);
}

// The corner metrics come from the primary monitor's work area (PrimaryWorkArea): its right edge,
// and the height of a maximized window in it.  A Wayland compositor tells no client of its
// panels, so there the area is the whole monitor, and the compositor counts a layer surface's
// distance to the corner from the room its panels leave.
int GtkBackend::SystemMetric(Metric metric) {
  GdkMonitor* monitor = PrimaryMonitor();
  if (!monitor) return 0;
  GdkRectangle screen{};
  gdk_monitor_get_geometry(monitor, &screen);
  const GdkRectangle work = PrimaryWorkArea();
  switch (metric) {
    case Metric::CxFullScreen:
      return work.x + work.width;
    case Metric::CyMaximized:
      return work.y + work.height + 2 * kMaximizedFrame;
    case Metric::CxScreen:
      return screen.width;
    case Metric::CyScreen:
      return screen.height;
  }
  return 0;
}

// The primary monitor less its panels.
Rect GtkBackend::WorkArea() {
  const GdkRectangle work = PrimaryWorkArea();
  return Rect::FromSize(work.x, work.y, work.width, work.height);
}

void GtkBackend::SetWorkAreaListener(std::function<void()> onChange) {
  workAreaWatch_.reset();
  if (onChange) workAreaWatch_ = std::make_unique<WorkAreaWatch>(std::move(onChange));
}

bool GtkBackend::ShowsOnAMonitor(const Rect& r) {
  std::vector<Rect> monitors;
  for (GdkMonitor* monitor : Monitors()) {
    const GdkRectangle g = MonitorGeometry(monitor);
    monitors.push_back(Rect::FromSize(g.x, g.y, g.width, g.height));
  }
  return ShowsMostOf(r, monitors);
}

Rect GtkBackend::ScreenAt(Point p) {
  // Off every monitor: GDK's nearest one.
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = MonitorAtPoint(p);
  if (!monitor && display) monitor = gdk_display_get_monitor_at_point(display, p.x, p.y);
  if (!monitor) return Backend::ScreenAt(p);
  const GdkRectangle geometry = MonitorGeometry(monitor);
  return Rect::FromSize(geometry.x, geometry.y, geometry.width, geometry.height);
}

Point GtkBackend::CursorPos() {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return {};
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return Point{x, y};
}

Point GtkBackend::MeasureText(const std::wstring& text, const TFont& font) {
  return MeasureTextOffscreen(text, font);
}

void GtkBackend::DrawFocusRectOnScreen(const Rect& r) {
  // A Wayland client has no root window to draw on: there the tree moves when it is released.
  if (OnLayerShell()) return;
  DrawFocusRectOnRoot(r);
}

// The desktop's default handler: the browser for an address, the file's application for a
// document.  The result is not reported.
void GtkBackend::ShellOpen(const std::wstring& target) {
  const std::string utf8 = ToUtf8(target);
  const UniqueGChars scheme(g_uri_parse_scheme(utf8.c_str()));
  std::string uri = utf8;
  if (!scheme) {
    const GObjectRef<GFile> file(g_file_new_for_path(utf8.c_str()));
    uri = UniqueGChars(g_file_get_uri(file.get())).get();
  }
  g_app_info_launch_default_for_uri(uri.c_str(), nullptr, nullptr);
}

std::optional<std::vector<uint8_t>> GtkBackend::LoadBitmapResource(const std::wstring& name) {
  if (!resources_) return std::nullopt;
  const std::span<const uint8_t> found = resources_(name);
  if (found.empty()) return std::nullopt;
  return std::vector<uint8_t>(found.begin(), found.end());
}

bool GtkBackend::SetCurrentDir(const std::wstring& path) {
  return chdir(ToUtf8(path).c_str()) == 0;
}

std::wstring GtkBackend::CurrentDir() {
  return FromUtf8(UniqueGChars(g_get_current_dir()).get());
}

std::optional<std::vector<DirectoryEntry>> GtkBackend::ListDirectory(const std::wstring& path,
                                                                     const std::wstring& mask) {
  return ListMatchingEntries(path, mask);
}

}  // namespace forms::gtk

namespace forms {

void ShowFallbackErrorBox(const std::exception& e) {
  gtk::RunErrorBox(nullptr, L"Error", FromUtf8(e.what()));
}

}  // namespace forms
