// A Wayland desktop of two outputs that can really be unplugged: sway nested in the test's X
// display (its X11 backend), each output an X window of its own ("X11-1", "X11-2"), which the test
// closes as a user closes a window, and the output is gone.  Run as SwayProcess runs it, its user
// let into the X display for the purpose.  Everything it starts is stopped again.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/process.h"
#include "harness/screenshot.h"
#include "harness/sway_process.h"

namespace linux_e2e {

// Empty when a nested sway can be started here, else what is missing (for a skip message).
std::string MissingNestedSway();

class NestedSway {
 public:
  // Starts sway with two outputs on the wallpaper's colour; logs go into the folder given.
  // Throws std::runtime_error if it does not start.
  NestedSway(const std::filesystem::path& logs, e2e::Pixel wallpaper);
  ~NestedSway();
  NestedSway(const NestedSway&) = delete;
  NestedSway& operator=(const NestedSway&) = delete;

  std::vector<std::string> ClientCommand(const std::vector<std::string>& argv) const;
  // Every output as they lie side by side, from the layout's top-left corner.
  e2e::Image Screenshot(const std::filesystem::path& savedAs) const;
  // Closes the output's window, as a user would; returns once sway has let go of the output.
  void CloseOutput(const std::string& name) const;
  // The outputs sway has now.
  int OutputCount() const;
  // sway's tree of outputs, workspaces and windows, as JSON (see sway_tree.h).
  std::string Tree() const;

 private:
  std::unique_ptr<SwayProcess> sway_;
};

}  // namespace linux_e2e
