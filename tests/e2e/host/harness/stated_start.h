// The state every end-to-end case starts from, whatever the case before it left on the display:
// the pointer parked in the screen's top-left corner, far from where the tree stands, no earlier
// instance of the program still running, and, once the program is up, none of its transient
// windows (the hint's bubble, the popup menu, a dialog, an error box) on the screen.
#pragma once

#include <chrono>
#include <string>

#include "harness/driver.h"
#include "harness/wait.h"
#include "harness/xdo.h"

namespace e2e {

// Where the pointer rests between a case's actions: on the bare desktop, away from the tree's
// corner and from the places the cases drag it to.
inline constexpr xdo::Point kParkedPointer{2, 2};

// Parks the pointer and waits until no process of `exeName` from an earlier case is left; one
// that lingers past the deadline is ended, so that it cannot hold the display or the sound sink.
// Done once per case, before its first program starts (WineApp calls it); later programs of the
// same case start into whatever the case has made of the screen.
void EnterStatedStart(Driver& driver, const std::string& exeName);

// The visible transient windows of a process (hint bubble, menu, dialog, box), one per line
// ("class title"), empty when there are none.
std::string TransientWindows(Driver& driver, unsigned pid);

// Waits until the process shows none of them; throws, naming what is up, if that never happens.
void WaitForQuietScreen(Driver& driver, unsigned pid,
                        std::chrono::milliseconds deadline = kDeadline);

}  // namespace e2e
