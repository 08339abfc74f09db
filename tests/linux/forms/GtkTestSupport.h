// What the GTK backend's tests share: the backend on the test display, the main loop pumped
// until a condition holds, and the toolkit's own windows found from inside the process (a test
// answers a dialog or a menu the way the toolkit's own input would).
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>

#include "forms/gtk/GtkBackend.h"
#include "forms/gtk/MainLoop.h"
#include "harness/desktop.h"

namespace gtk_tests {

using namespace std::chrono_literals;

// Runs the main loop until the condition holds; false once the deadline has passed.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 30s);

// The first mapped toplevel of this type (GtkMessageDialog, GtkFileChooserDialog...), or null.
GtkWidget* MappedToplevelOfType(GType type);
// The popup menu now on the screen, or null.
GtkMenu* OpenMenu();

// Ends the loop of whatever modal part is up once the time has passed (by the program's quit
// request), so that a part that never comes up or never hears its answer fails the test
// instead of hanging it.  A plain GLib source, not one of the backend's timers, which are
// what some tests examine.
class GiveUpAfter {
 public:
  explicit GiveUpAfter(std::chrono::seconds after);
  ~GiveUpAfter();
  GiveUpAfter(const GiveUpAfter&) = delete;
  GiveUpAfter& operator=(const GiveUpAfter&) = delete;

 private:
  static int OnTimeout(void* self);
  unsigned source_ = 0;
};

class GtkBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_DISPLAY();
    backend_ = std::make_unique<forms::gtk::GtkBackend>();
    giveUp_ = std::make_unique<GiveUpAfter>(std::chrono::seconds(60));
  }
  void TearDown() override {
    giveUp_.reset();
    backend_.reset();
    // A test that gave up on a modal part ended its loop by the program's quit request; the
    // next test starts without it (the main loop returns at once and clears it).
    if (forms::gtk::QuitRequested()) forms::gtk::RunMainLoop();
  }
  std::unique_ptr<forms::gtk::GtkBackend> backend_;
  std::unique_ptr<GiveUpAfter> giveUp_;  // for every modal part a test opens
};

// A listener that does nothing but what a test gives it.
class ScriptedListener : public forms::WindowListener {
 public:
  std::function<void(forms::TMouseButton, forms::Point)> onMouseDown;
  void OnMouseDown(forms::TMouseButton button, forms::TShiftState, forms::Point,
                   forms::Point screen) override {
    if (onMouseDown) onMouseDown(button, screen);
  }
};

}  // namespace gtk_tests
