#include "forms/gtk/MainLoop.h"

#include <glib.h>

namespace forms::gtk {

namespace {
bool quitRequested = false;
}  // namespace

void RunMainLoop() {
  while (!quitRequested) g_main_context_iteration(nullptr, TRUE);
  quitRequested = false;
}

void RequestQuit() {
  quitRequested = true;
  g_main_context_wakeup(nullptr);  // a loop blocked in poll sees the request at once
}

bool QuitRequested() {
  return quitRequested;
}

void RunNestedLoopUntil(const std::function<bool()>& done) {
  while (!quitRequested && !done()) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace forms::gtk
