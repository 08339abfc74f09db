// The GTK backend's windows on a real X display, looked at from outside: cut to a stored outline
// for the eye and the mouse, painted as they are mapped, keep-above and without taskbar or pager
// entry under a window manager, the drag loop that follows the pointer until the release while
// timers tick, and the work area the window manager announces.
#include <gtest/gtest.h>

#include <vector>

#include "GtkTestSupport.h"
#include "forms/gtk/GtkWindowPeer.h"
#include "harness/process.h"
#include "harness/x11_windows.h"
#include "imaging/RegionBlob.h"

namespace gtk_tests {
namespace {

using linux_e2e::XRect;

class Windows : public GtkBackendTest {
 protected:
  void SetUp() override {
    // What the window manager honours is tested with one that already runs when the program
    // opens the display, as on a user's desktop (GDK learns the manager's abilities then).
    if (NeedsWindowManager() && linux_e2e::MissingDisplay().empty())
      windowManager_ = std::make_unique<linux_e2e::WindowManager>();
    GtkBackendTest::SetUp();
    if (IsSkipped()) return;
    x_ = std::make_unique<linux_e2e::X11Windows>();
  }

  std::unique_ptr<forms::WindowPeer> ShownPopup(const forms::Rect& bounds) {
    forms::WindowParams params;
    params.kind = forms::WindowKind::Ornament;
    params.caption = L"backend test";
    params.bounds = bounds;
    auto window = backend_->CreateWindowPeer(params, listener_);
    return window;
  }

  // Viewable, and every request the toolkit made for the window handled by the X server.
  bool WaitViewable(forms::WindowPeer& window) {
    if (!PumpUntil([&] { return x_->Viewable(window.Handle()); })) return false;
    gdk_display_sync(gdk_display_get_default());
    return true;
  }

  virtual bool NeedsWindowManager() const { return false; }

  std::unique_ptr<linux_e2e::WindowManager> windowManager_;
  ScriptedListener listener_;
  std::unique_ptr<linux_e2e::X11Windows> x_;
};

class UnderAWindowManager : public Windows {
 protected:
  bool NeedsWindowManager() const override { return true; }
};

// An L of two bands, already in the banded form the X server keeps.
const std::vector<imaging::Rect> kL = {{0, 0, 10, 20}, {0, 20, 40, 30}};

TEST_F(Windows, TheStoredOutlineIsTheBoundingAndTheInputShape) {
  auto window = ShownPopup(forms::Rect::FromSize(50, 60, 40, 30));
  window->SetRegionData(imaging::EncodeRegionBlob(kL));
  window->Show(false);
  ASSERT_TRUE(WaitViewable(*window));
  const std::vector<XRect> expected = {{0, 0, 10, 20}, {0, 20, 40, 30}};
  EXPECT_TRUE(PumpUntil(
      [&] { return x_->Shape(window->Handle(), linux_e2e::ShapeKind::Bounding) == expected; }));
  EXPECT_EQ(x_->Shape(window->Handle(), linux_e2e::ShapeKind::Input), expected);
}

TEST_F(Windows, ADamagedOutlineLeavesTheWindowAsItWas) {
  auto window = ShownPopup(forms::Rect::FromSize(50, 60, 40, 30));
  window->SetRegionData(imaging::EncodeRegionBlob(kL));
  window->Show(false);
  ASSERT_TRUE(WaitViewable(*window));
  const std::vector<XRect> expected = {{0, 0, 10, 20}, {0, 20, 40, 30}};
  ASSERT_TRUE(PumpUntil(
      [&] { return x_->Shape(window->Handle(), linux_e2e::ShapeKind::Bounding) == expected; }));
  // On a shown window a new outline takes effect at once: what the server has once the
  // toolkit's requests are handled is what the window keeps.
  std::vector<uint8_t> damaged =
      imaging::EncodeRegionBlob(std::vector<imaging::Rect>{{0, 0, 5, 5}});
  damaged.pop_back();
  window->SetRegionData(damaged);
  gdk_display_sync(gdk_display_get_default());
  EXPECT_EQ(x_->Shape(window->Handle(), linux_e2e::ShapeKind::Bounding), expected);
  EXPECT_EQ(x_->Shape(window->Handle(), linux_e2e::ShapeKind::Input), expected);
}

// A window whose paint handler covers every pixel (the tree) shows its first frame with its map,
// before the loop has run and heard the expose: the program's start goes on after the show.
TEST_F(Windows, AWindowThatCoversItsPixelsIsPaintedAsItIsMapped) {
  struct Painter : ScriptedListener {
    void OnPaint(forms::Canvas& canvas) override {
      canvas.FillRect(forms::Rect{0, 0, 40, 30}, forms::RGB(20, 200, 60));
    }
  } painter;
  forms::WindowParams params;
  params.kind = forms::WindowKind::Ornament;
  params.caption = L"backend test";
  params.bounds = forms::Rect::FromSize(50, 60, 40, 30);
  params.paintsBackground = false;
  auto window = backend_->CreateWindowPeer(params, painter);
  window->Show(false);
  GdkDisplay* display = gdk_display_get_default();
  gdk_display_sync(display);  // the map and whatever followed it handled; no event read
  ASSERT_TRUE(x_->Viewable(window->Handle()));
  auto* peer = dynamic_cast<forms::gtk::GtkWindowPeer*>(window.get());
  ASSERT_NE(peer, nullptr);
  GdkWindow* gdk = gtk_widget_get_window(peer->Widget());
  GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk, 20, 15, 1, 1);
  ASSERT_NE(pixel, nullptr);
  const guchar* rgb = gdk_pixbuf_read_pixels(pixel);
  EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{20, 200, 60}));
  g_object_unref(pixel);
}

TEST_F(UnderAWindowManager, TopMostIsKeepAboveAndNoWindowHasATaskbarOrPagerEntry) {
  auto window = ShownPopup(forms::Rect::FromSize(50, 60, 40, 30));
  window->SetTopMost(true);
  window->Show(true);
  ASSERT_TRUE(WaitViewable(*window));
  auto state = [&] { return x_->WmState(window->Handle()); };
  EXPECT_TRUE(PumpUntil([&] {
    const auto s = state();
    return s.count("_NET_WM_STATE_ABOVE") && s.count("_NET_WM_STATE_SKIP_TASKBAR") &&
           s.count("_NET_WM_STATE_SKIP_PAGER");
  })) << testing::PrintToString(state());
  window->SetTopMost(false);
  EXPECT_TRUE(PumpUntil([&] { return !state().count("_NET_WM_STATE_ABOVE"); }))
      << testing::PrintToString(state());
}

TEST_F(Windows, TheDragFollowsThePointerUntilTheReleaseWhileTimersTick) {
  auto window = ShownPopup(forms::Rect::FromSize(100, 100, 60, 60));
  window->Show(false);
  ASSERT_TRUE(WaitViewable(*window));
  std::vector<forms::Point> moves;
  std::optional<forms::Point> released;
  int ticks = 0, ticksInDrag = -1;
  bool dragEnded = false;
  backend_->StartTimer(10, [&] { ++ticks; });
  listener_.onMouseDown = [&](forms::TMouseButton button, forms::Point) {
    if (button != forms::TMouseButton::mbLeft) return;
    const int before = ticks;
    released = window->TrackLeftButtonDrag([&](forms::Point p) { moves.push_back(p); });
    ticksInDrag = ticks - before;
    dragEnded = true;
  };
  // The hand: press on the window, move off it, a pause far away, release there.
  const std::vector<std::string> steps = {
      "mousemove", "130", "130", "mousedown", "1",   "sleep", "0.1",  // press on the window
      "mousemove", "150", "140", "sleep",     "0.1",                  // off it
      "mousemove", "300", "320", "sleep",     "0.3",                  // far away, a pause
      "mouseup",   "1"};
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), steps.begin(), steps.end());
  e2e::ChildProcess hand(argv);
  ASSERT_TRUE(PumpUntil([&] { return dragEnded; })) << "the drag loop never ended";
  ASSERT_TRUE(released.has_value()) << "the drag ended without a release";
  EXPECT_EQ(*released, (forms::Point{300, 320}));
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), (forms::Point{300, 320}));
  EXPECT_GT(ticksInDrag, 5) << "the timers stopped during the drag";
}

TEST_F(UnderAWindowManager, TheWorkAreaIsTheScreenLessABottomPanel) {
  linux_e2e::BottomPanel panel(30);
  EXPECT_TRUE(PumpUntil([&] {
    return backend_->WorkArea() == forms::Rect{0, 0, 1024, 738};
  })) << "the backend's work area ends at "
      << backend_->WorkArea().bottom << ", the window manager's at "
      << x_->WorkArea().value_or(XRect{}).bottom;
  EXPECT_EQ(backend_->SystemMetric(forms::Metric::CxScreen), 1024);
  EXPECT_EQ(backend_->SystemMetric(forms::Metric::CyScreen), 768);
}

}  // namespace
}  // namespace gtk_tests
