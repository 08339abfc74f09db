// A window of another program that the tests put over the tree: a plain X window of one solid
// colour that the tree's art does not have (magenta), where it asks to be.
#pragma once

#include "harness/x11_windows.h"

struct _XDisplay;  // Xlib's Display

namespace linux_e2e {

class CoveringWindow {
 public:
  // Mapped at once, asking for this place (as a program that remembers its place asks); the
  // window manager frames it and, as for any new window, activates it.
  explicit CoveringWindow(const XRect& at);
  ~CoveringWindow();
  CoveringWindow(const CoveringWindow&) = delete;
  CoveringWindow& operator=(const CoveringWindow&) = delete;

  unsigned long Id() const { return window_; }
  // Asks the window manager to activate it, as a taskbar does (which also raises it).
  void Activate() const;

 private:
  ::_XDisplay* display_;
  unsigned long window_ = 0;
};

}  // namespace linux_e2e
