// One sway compositor for a case, as both sway sessions of the harness start it: as the
// unprivileged user that scripts/setup creates (sway refuses to run as root), in a runtime folder
// of its own that root's clients reach as well, with no XWayland and no input devices of the
// machine's.  The session around it says which backend draws the outputs.  Stopped, and its
// folder removed, when it goes away.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/process.h"
#include "harness/screenshot.h"
#include "harness/wayland_session.h"

namespace linux_e2e {

// The user sway runs as; scripts/setup creates it.
inline constexpr const char* kCompositorUser = "pinewink-compositor";

class SwayProcess {
 public:
  // Starts sway on every output's wallpaper of that colour, with the configuration's further
  // lines and the backend's environment ("WLR_BACKENDS=headless"...), and waits until its Wayland
  // and IPC sockets are there and `ready` (if given) says so.  Throws std::runtime_error if it does
  // not start; its log is sway.log in the folder given.
  SwayProcess(const std::filesystem::path& logs, e2e::Pixel wallpaper,
              const std::string& moreConfig, const std::vector<std::string>& backend,
              const std::function<bool(const SwayProcess&)>& ready = {});
  ~SwayProcess();
  SwayProcess(const SwayProcess&) = delete;
  SwayProcess& operator=(const SwayProcess&) = delete;

  // "env -u DISPLAY WAYLAND_DISPLAY=... XDG_RUNTIME_DIR=..." before a client's argv.
  std::vector<std::string> ClientCommand(const std::vector<std::string>& argv) const;
  // What grim sees of every output, in device pixels, saved in that file too.
  e2e::Image Screenshot(const std::filesystem::path& savedAs) const;
  // sway's tree of outputs, workspaces and windows (swaymsg -t get_tree), as JSON.  Throws if sway
  // gives none.
  std::string Tree() const;
  // swaymsg with these arguments, on this sway's IPC socket.
  e2e::CommandResult Message(const std::vector<std::string>& arguments) const;

 private:
  RuntimeFolder runtimeDir_{"pinewink-sway"};  // goes after sway_, which ends first
  std::string waylandDisplay_;
  std::filesystem::path ipcSocket_;
  std::unique_ptr<e2e::ChildProcess> sway_;
};

}  // namespace linux_e2e
