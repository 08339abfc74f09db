// Acting as the user with xdotool on the test display: the X server delivers the events to
// Wine just as a real mouse's and keyboard's.
#pragma once

#include <string>

namespace e2e::xdo {

struct Point {
  int x = 0, y = 0;
};

enum Button { kLeft = 1, kMiddle = 2, kRight = 3 };

void MoveTo(Point at);
void ClickAt(Point at, Button button = kLeft);
void DoubleClickAt(Point at);
void RightClickAt(Point at);
// Keys by X names, e.g. "Escape", "Return", "Down", "alt+F4".
void Key(const std::string& keys);
// Presses at `from`, moves in `steps` equal steps to `to`, releases there.
void Drag(Point from, Point to, int steps = 10, Button button = kLeft);

}  // namespace e2e::xdo
