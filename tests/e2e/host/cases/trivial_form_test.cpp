// One form from a real TApplication on the win32 backend (tests/e2e/apps/trivial_form.cpp),
// started as the product starts: its layout shows it, then the taskbar button is hidden.
#include <gtest/gtest.h>

#include "harness/driver.h"
#include "harness/environment.h"
#include "harness/wait.h"
#include "harness/wine_app.h"

namespace e2e {
namespace {

TEST(TrivialForm, IsVisibleOwnedByTheHiddenApplicationWindowAndHasNoTaskbarButton) {
  E2E_REQUIRE_DISPLAY();
  Driver driver;
  WineApp app(driver, Win32Bin() / "trivial_form.exe");
  Hwnd form = app.WaitForWindow(WindowQuery::WithTitle("E2E Trivial Form", true));

  WindowFacts facts = driver.Info(form);
  EXPECT_TRUE(facts.visible);
  EXPECT_EQ(facts.windowRect, (Rect{200, 150, 440, 270}));
  ASSERT_NE(facts.owner, 0u) << "a form is owned by the application window";

  WindowFacts application = driver.Info(facts.owner);
  EXPECT_EQ(application.title, "E2E Trivial");
  EXPECT_EQ(application.owner, 0u);
  EXPECT_FALSE(application.visible) << "the taskbar button was hidden";

  std::vector<WindowSummary> buttons = driver.TaskbarButtons(app.WindowsPid());
  EXPECT_TRUE(buttons.empty()) << "would have a button: " << buttons[0].className << " \""
                               << buttons[0].title << "\"";
}

TEST(TrivialForm, ClosingTheMainFormEndsTheProgram) {
  E2E_REQUIRE_DISPLAY();
  Driver driver;
  WineApp app(driver, Win32Bin() / "trivial_form.exe");
  Hwnd form = app.WaitForWindow(WindowQuery::WithTitle("E2E Trivial Form", true));

  driver.Post(form, "WM_CLOSE");
  EXPECT_EQ(app.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
