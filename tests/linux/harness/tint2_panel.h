// tint2, a desktop's panel, along one edge of the screen, reserving that edge (its strut) so
// that the window manager takes it off the work area; on one monitor or, as many desktops put
// one, on each.  Stopped with the object.
#pragma once

#include <memory>
#include <string>

#include "harness/process.h"

namespace linux_e2e {

inline constexpr int kPanelSize = 30;

class Tint2Panel {
 public:
  // position: tint2's panel_position, e.g. "bottom center horizontal", "center left vertical";
  // monitor: tint2's panel_monitor ("all": a panel on each monitor).
  explicit Tint2Panel(const std::string& position, const std::string& monitor = "1");

 private:
  std::unique_ptr<e2e::ChildProcess> process_;
};

}  // namespace linux_e2e
