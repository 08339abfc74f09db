// The GTK backend's windows when the desktop's scale changes while they are up (the desktop's
// settings manager announces it, as GNOME's does when the user picks 200 %): a shaped window
// stays where it stands on the screen, grows to N device pixels per logical one with its outline
// enlarged the same way, and says where it now stands in the program's (logical) pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GtkTestSupport.h"
#include "harness/scoped_environment.h"
#include "harness/x11_windows.h"
#include "imaging/RegionBlob.h"

namespace gtk_tests {
namespace {

using linux_e2e::XRect;

class ScaleChange : public GtkBackendTest {
 protected:
  void SetUp() override {
    if (!linux_e2e::MissingDisplay().empty()) GTEST_SKIP() << "needs a display";
    // The desktop's setting counts only where GDK_SCALE does not fix the scale.
    noFixedScale_.emplace("GDK_SCALE", std::nullopt);
    setting_ = std::make_unique<linux_e2e::DesktopScaleSetting>(1);
    GtkBackendTest::SetUp();
    x_ = std::make_unique<linux_e2e::X11Windows>();
  }
  void TearDown() override {
    GtkBackendTest::TearDown();
    setting_.reset();
    noFixedScale_.reset();
  }

  std::optional<e2e::ScopedEnvironment> noFixedScale_;
  std::unique_ptr<linux_e2e::DesktopScaleSetting> setting_;
  std::unique_ptr<linux_e2e::X11Windows> x_;
  ScriptedListener listener_;
};

TEST_F(ScaleChange, AShapedWindowGrowsInPlaceWithItsOutlineAndKnowsWhereItStands) {
  forms::WindowParams params;
  params.kind = forms::WindowKind::Ornament;
  params.caption = L"backend test";
  params.bounds = forms::Rect::FromSize(100, 80, 40, 30);
  std::unique_ptr<forms::WindowPeer> window = backend_->CreateWindowPeer(params, listener_);
  // An L of two bands, in the banded form the X server keeps.
  const std::vector<imaging::Rect> outline = {{0, 0, 10, 20}, {0, 20, 40, 30}};
  window->SetRegionData(imaging::EncodeRegionBlob(outline));
  window->Show(false);
  ASSERT_TRUE(PumpUntil([&] { return x_->Viewable(window->Handle()); }));
  ASSERT_TRUE(PumpUntil([&] {
    return x_->ScreenRect(window->Handle()) == XRect{100, 80, 140, 110};
  }));

  setting_->Set(2);
  EXPECT_TRUE(PumpUntil([&] {
    return x_->ScreenRect(window->Handle()) == XRect{100, 80, 180, 140};
  })) << "the window stands at "
      << x_->ScreenRect(window->Handle()).left << "," << x_->ScreenRect(window->Handle()).top
      << ", " << x_->ScreenRect(window->Handle()).right - x_->ScreenRect(window->Handle()).left
      << " wide";
  const std::vector<XRect> enlarged = {{0, 0, 20, 40}, {0, 40, 80, 60}};
  EXPECT_TRUE(PumpUntil([&] {
    return x_->Shape(window->Handle(), linux_e2e::ShapeKind::Bounding) == enlarged &&
           x_->Shape(window->Handle(), linux_e2e::ShapeKind::Input) == enlarged;
  }));
  // Where it stands in the program's pixels, as the form layer reads it back.
  EXPECT_TRUE(PumpUntil([&] { return window->Bounds() == forms::Rect::FromSize(50, 40, 40, 30); }))
      << "the window says it stands at " << window->Bounds().left << "," << window->Bounds().top;
}

}  // namespace
}  // namespace gtk_tests
