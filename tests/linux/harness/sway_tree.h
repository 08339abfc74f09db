// What sway's tree says of a session's windows and outputs (swaymsg -t get_tree, read with jq):
// where the compositor has put each window, in the layout's logical pixels, whether it floats or
// is tiled, and the output it lies on.  A Wayland client cannot
// tell where its windows are; the compositor can.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace linux_e2e {

struct LayoutRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(const LayoutRect& inner) const {
    return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width &&
           inner.y + inner.height <= y + height;
  }
};

struct SwayWindow {
  LayoutRect rect;  // the window's place and size in the layout (a floating one's is its client's)
  bool floating = false;
  std::string output;  // the name of the output it lies on
};

// The window of this title in a tree that get_tree printed; empty when there is none.
std::optional<SwayWindow> WindowInTree(const std::string& treeJson, const std::string& title);
// An output's rectangle in the layout, by name; empty when the tree has no such output.
std::optional<LayoutRect> OutputInTree(const std::string& treeJson, const std::string& name);

}  // namespace linux_e2e
