/*
 * Plays a window without a screen: calls from the program change plain fields and mostly leave a
 * line in the backend's log, while input from a test goes straight to the listener. Position and
 * size live in bounds, and client points become screen points from it at the moment of use. The
 * active window, the cursor and the drag scripts belong to the backend, so its windows share them.
 * Input that carries a point moves that cursor before the listener hears of it.
 */
#include "forms/sim/SimWindowPeer.h"

#include "forms/sim/SimBackend.h"
#include "forms/sim/SimCanvas.h"

namespace forms::sim {

namespace {
std::string Id(uintptr_t id) {
  return "#" + std::to_string(id);
}

// The frame a Dialog window adds around its client area (a caption and a fixed border).
constexpr int kFrame = 3, kCaption = 19;
}  // namespace

SimWindowPeer::SimWindowPeer(SimBackend& sim_, const WindowParams& params_,
                             WindowListener& listener_, uintptr_t id_)
    : sim(sim_),
      params(params_),
      listener(listener_),
      id(id_),
      caption(params_.caption),
      bounds(params_.bounds) {
  // Only a Dialog with a positive client width is resized here: a client area of 200 by 100 gives
  // bounds of 206 by 125. SetClientSize leaves no log line.
  if (params.kind == WindowKind::Dialog && params.clientWidth > 0)
    SetClientSize(params.clientWidth, params.clientHeight);
}

SimWindowPeer::~SimWindowPeer() {
  sim.Record("Destroy " + Id(id));
  sim.Forget(this);
}

void SimWindowPeer::SetCaption(const std::wstring& text) {
  caption = text;
}

void SimWindowPeer::SetBounds(const Rect& r) {
  bounds = r;
  sim.Record("Bounds " + Id(id) + " " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
             std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
}

Point SimWindowPeer::ClientSize() const {
  if (params.kind == WindowKind::Dialog)
    return {bounds.Width() - 2 * kFrame, bounds.Height() - 2 * kFrame - kCaption};
  return {bounds.Width(), bounds.Height()};
}

void SimWindowPeer::SetClientSize(int width, int height) {
  if (params.kind == WindowKind::Dialog) {
    width += 2 * kFrame;
    height += 2 * kFrame + kCaption;
  }
  bounds = Rect::FromSize(bounds.left, bounds.top, width, height);
}

void SimWindowPeer::Show(bool activate) {
  visible = true;
  if (activate) sim.Activate(this);
  sim.Record((activate ? "Show " : "ShowNoActivate ") + Id(id));
}

void SimWindowPeer::Hide() {
  visible = false;
  // Another window may be active by now, and hiding this one must not take that from it.
  if (sim.ActiveWindow() == this) sim.Activate(nullptr);
  sim.Record("Hide " + Id(id));
}

bool SimWindowPeer::IsActive() const {
  return sim.ActiveWindow() == this;
}

void SimWindowPeer::SetRegionData(std::span<const uint8_t> blob) {
  region.assign(blob.begin(), blob.end());
  ++regionApplications;
  sim.Record("Region " + Id(id));
}

void SimWindowPeer::SetTopMost(bool on) {
  topMost = on;
  sim.Record("TopMost " + Id(id) + (on ? " 1" : " 0"));
}

// Also makes the window visible, but leaves the active window as it is.
void SimWindowPeer::MoveNoActivate(Point topLeft) {
  bounds = Rect::FromSize(topLeft.x, topLeft.y, bounds.Width(), bounds.Height());
  visible = true;
  sim.Record("Move " + Id(id) + " " + std::to_string(topLeft.x) + "," + std::to_string(topLeft.y));
}

std::optional<Point> SimWindowPeer::TrackLeftButtonDrag(const std::function<void(Point)>& onMove) {
  // Without a scripted drag the loop ends at once, as though the capture were lost: a plain
  // click or double-click on a dragging control then works without scripting, its release
  // arriving as the test sends it.
  if (sim.dragScript_.empty()) return std::nullopt;
  // The script is copied out and removed before a handler runs, so a drag started from onMove
  // takes the next one.
  auto [moves, released] = sim.dragScript_.front();
  sim.dragScript_.pop_front();
  // With no moves scripted, the release lands where the cursor already is.
  Point last = sim.cursor;
  for (Point p : moves) {
    sim.cursor = last = p;
    onMove(p);
  }
  // The moves already made stand; only the release and the result are missing.
  if (!released) return std::nullopt;
  // The release is dispatched as usual: the window hears it.
  listener.OnMouseUp(TMouseButton::mbLeft, {}, {last.x - bounds.left, last.y - bounds.top}, last);
  return last;
}

void SimWindowPeer::MouseDown(TMouseButton b, Point client, TShiftState s) {
  sim.cursor = ScreenPoint(client);
  listener.OnMouseDown(b, s, client, ScreenPoint(client));
}

void SimWindowPeer::MouseMove(Point client, TShiftState s) {
  sim.cursor = ScreenPoint(client);
  listener.OnMouseMove(s, client, ScreenPoint(client));
}

void SimWindowPeer::MouseUp(TMouseButton b, Point client, TShiftState s) {
  sim.cursor = ScreenPoint(client);
  listener.OnMouseUp(b, s, client, ScreenPoint(client));
}

void SimWindowPeer::Click(TMouseButton b, Point client) {
  MouseDown(b, client);
  // The point is converted again here, so if the press moved the window, the release follows it.
  MouseUp(b, client);
}

void SimWindowPeer::DoubleClick(Point client) {
  Click(TMouseButton::mbLeft, client);
  listener.OnDoubleClick(TMouseButton::mbLeft, client, ScreenPoint(client));
  MouseUp(TMouseButton::mbLeft, client);
}

void SimWindowPeer::MouseLeave() {
  // Cleared first, so a handler that calls TrackMouseLeave again keeps its request.
  trackingLeave = false;
  listener.OnMouseLeave();
}

void SimWindowPeer::KeyDown(int virtualKey, TShiftState s) {
  listener.OnKeyDown(virtualKey, s);
}

void SimWindowPeer::CloseRequest() {
  listener.OnCloseRequest();
}

std::vector<std::string> SimWindowPeer::PaintLog() {
  // A fresh canvas for each call keeps earlier paints out of the result.
  SimCanvas canvas;
  listener.OnPaint(canvas);
  return canvas.calls;
}

}  // namespace forms::sim
