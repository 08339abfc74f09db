// What the GTK backend's tests share: the backend on the test display, the main loop pumped
// until a condition holds, and the toolkit's own windows found from inside the process (a test
// answers a dialog or a menu the way the toolkit's own input would).
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/gtk/GtkBackend.h"
#include "forms/gtk/MainLoop.h"
#include "harness/desktop.h"

namespace gtk_tests {

using namespace std::chrono_literals;

// Runs the main loop until the condition holds; false once the deadline has passed.  For what
// the world outside the loop makes true (the X server, the window manager): the condition is
// looked at again every few milliseconds whether or not the loop had anything to do.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 30s);
// Runs the main loop one wake-up at a time until the condition holds; false after `passes`
// passes.  For what the loop's own sources make true (the backend's timers): each pass waits
// until a source is due and dispatches what is, so a test sees which ticks came in one wake-up,
// and no poll of the test's own stands among the sources it examines.
bool IterateUntil(const std::function<bool()>& condition, int passes = 1000);

// The first mapped toplevel of this type (GtkMessageDialog, GtkFileChooserDialog...), or null.
GtkWidget* MappedToplevelOfType(GType type);
// The popup menu now on the screen, or null.
GtkMenu* OpenMenu();

// GTK's and GLib's warnings and criticals (domains Gtk, Gdk, GLib, GLib-GObject) logged in this
// process since the last call, each as "<domain>-<LEVEL>: <message>", and forgotten.  A
// critical aborts the test under G_DEBUG=fatal-criticals; a warning (an instance with an
// invalid class pointer, a use after free) does not, so each test's end looks for them.
std::vector<std::string> TakeToolkitWarnings();
// Lets logging go through TakeToolkitWarnings' record from now on (once per process).
void RecordToolkitWarnings();

// Runs `body` as the handler of a right-button press on a window of the test, the way the
// program opens its menu from the click on the tree: GTK then takes the press as the event that
// opened what `body` opens (a menu popped up with no such event warns "no trigger event").
void AsAnswerToAClick(const std::function<void()>& body);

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
    RecordToolkitWarnings();
    TakeToolkitWarnings();  // what came before this test is not its fault
    // The choosers keep their settings through GSettings; the test display has no session bus
    // for the desktop's settings store (dconf warns that it cannot start one), so they are kept
    // in memory for the run.  Read when GTK first opens the settings.
    g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
    backend_ = std::make_unique<forms::gtk::GtkBackend>();
    giveUp_ = std::make_unique<GiveUpAfter>(std::chrono::seconds(60));
  }
  void TearDown() override {
    giveUp_.reset();
    backend_.reset();
    // A test that gave up on a modal part ended its loop by the program's quit request; the
    // next test starts without it (the main loop returns at once and clears it).
    if (forms::gtk::QuitRequested()) forms::gtk::RunMainLoop();
    const std::vector<std::string> warnings = TakeToolkitWarnings();
    EXPECT_TRUE(warnings.empty()) << "the toolkit complained: "
                                  << ::testing::PrintToString(warnings);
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
