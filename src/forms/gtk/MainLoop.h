// The one GLib main context that every loop of the program runs: the message loop and the
// nested loops of the modal parts (dialogs, boxes, the menu, a drag).  Timers and painting are
// sources of that context, so they go on while any of those is up.
#pragma once

#include <functional>

namespace forms::gtk {

// Runs the context until the quit request, then consumes it.
void RunMainLoop();
// Asks every loop to end: a nested one ends first (its caller treats that as a cancel), then
// the message loop.  The request stays until the message loop has seen it.
void RequestQuit();
bool QuitRequested();
// A nested loop: dispatches until done() holds or the quit request arrives.
void RunNestedLoopUntil(const std::function<bool()>& done);

}  // namespace forms::gtk
