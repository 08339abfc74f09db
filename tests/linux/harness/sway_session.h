// A Wayland desktop for a case: sway (a SwayProcess), headless, with one output of 1024x768 device
// pixels on a wallpaper of one colour, at a scale of 1 or an integer HiDPI scale.  The seat gets
// its pointer and keyboard from a VNC server on the output (wayvnc): a headless compositor has no
// input devices, and a seat without them offers clients no pointer and no keyboard.  The pointer and the keys are given through the VNC server.
// Everything it starts is stopped again, by process, when it goes away.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/process.h"
#include "harness/screenshot.h"
#include "harness/sway_process.h"

namespace linux_e2e {

// Empty when a sway session can be started here, else what is missing (for a skip message).
std::string MissingSway();

#define LINUX_E2E_REQUIRE_SWAY()                                                       \
  do {                                                                                 \
    if (std::string missing = linux_e2e::MissingSway(); !missing.empty())              \
      GTEST_SKIP() << "needs " << missing << ": run scripts/setup (it installs them)"; \
  } while (0)

class VncInput;

class SwaySession {
 public:
  // Starts sway and the VNC server and waits until the seat has a pointer and a keyboard.  Logs
  // go into the folder given.  Throws std::runtime_error if either does not start.
  // With a bottom panel of that height (sway's own bar, which reserves its room), none when 0.
  // At an output scale above 1, everything the session is told and shows is in logical pixels
  // (see Screenshot); only the screenshot files hold the device pixels.
  SwaySession(const std::filesystem::path& logs, e2e::Pixel wallpaper, int bottomPanel = 0,
              int scale = 1);
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  static constexpr int kWidth = 1024, kHeight = 768;  // device pixels
  int Scale() const { return scale_; }
  // The first output's scale changed while the session runs, as a user changes it.
  void SetScale(int scale);
  int Width() const { return kWidth / scale_; }  // logical pixels
  int Height() const { return kHeight / scale_; }

  // "env WAYLAND_DISPLAY=... XDG_RUNTIME_DIR=... GDK_BACKEND=wayland" before a client's argv.
  std::vector<std::string> ClientCommand(const std::vector<std::string>& argv) const;
  // The output in logical pixels.  At a scale N each logical pixel is an N by N block of device
  // pixels; a block that is not one colour (drawn smoothed, or off the block grid) reads as
  // kBlurred, which no art or wallpaper has.
  e2e::Image Screenshot(const std::filesystem::path& savedAs) const;
  static constexpr e2e::Pixel kBlurred{0x01, 0x02, 0x03};

  // The seat's pointer (the VNC server's): to a point of the output, a button ("button1",
  // "button3") pressed or released there, a drag with the left button pressed at the first point,
  // moved through the others and released at the last.  sway's own cursor commands would send a
  // surface no motion while a button is held on it (1.7, a layer surface), and they overtake the
  // VNC server's events: everything the seat is given goes one way, in order.
  void PointerTo(int x, int y);
  void Press(const std::string& button);
  void Release(const std::string& button);
  void Click(int x, int y, const std::string& button);
  void LeftDrag(const std::vector<std::pair<int, int>>& points);

  // A second output (HEADLESS-2) of this size in device pixels, right of the first at its top
  // edge, with a VNC server of its own: a point of the pointer right of the first output is on
  // it.  Screenshots then show both outputs as they lie side by side.  Throws if it never comes.
  void AddSecondOutput(int width, int height);
  // A sway command, as swaymsg sends it; throws if sway refuses it.
  void Command(const std::string& command) const;
  // sway's tree of outputs, workspaces and windows, as JSON (swaymsg -t get_tree; see sway_tree.h).
  std::string Tree() const;
  // Whether the window with the keyboard focus has this title.
  bool IsFocused(const std::string& title) const;
  // Asks the window with the keyboard focus to close, as a desktop's close button does (sway's
  // "kill").
  void CloseFocused() const;

  // A key by its X keysym name ("Down", "Return", "Escape"); with "ctrl+", held with Control.
  void Key(const std::string& name);
  // Text of printable ASCII characters.
  void Type(const std::string& text);

 private:
  int scale_;
  std::unique_ptr<SwayProcess> sway_;
  // Each output's VNC server moves the seat's one pointer on its own output only (its virtual
  // pointer is mapped to it).  A button is released by the server that pressed it, at the place
  // it last sent, which moves the pointer no more: the release is where the pointer is.
  struct OutputInput {
    std::unique_ptr<e2e::ChildProcess> server;
    std::unique_ptr<VncInput> input;
    int left = 0;                      // the output's left edge in the layout, device pixels
    std::pair<int, int> sent{0, 0};  // the place last sent, in the output's device pixels
    std::uint8_t buttons = 0;          // the buttons held through this server
  };
  void StartVnc(const std::string& output, int left, const std::filesystem::path& log);
  OutputInput& InputAt(int deviceX);
  void SendPointer(OutputInput& to, std::pair<int, int> at);

  std::filesystem::path logs_;
  std::vector<OutputInput> inputs_;
  OutputInput* current_ = nullptr;     // the one whose output the pointer was last sent onto
  OutputInput* lastSender_ = nullptr;  // the one that sent the seat's last event
};

}  // namespace linux_e2e
