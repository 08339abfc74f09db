#include "harness/sway_session.h"

#include <X11/Xlib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "harness/vnc_input.h"
#include "harness/wait.h"

namespace linux_e2e {

namespace {

bool OnPath(const char* program) {
  return e2e::Run({"sh", "-c", std::string("command -v ") + program}, std::chrono::seconds(10))
      .Succeeded();
}

std::string Hex(e2e::Pixel p) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", p.r, p.g, p.b);
  return text;
}

// The characters a US keyboard types with Shift held.
bool NeedsShift(char c) {
  return (c >= 'A' && c <= 'Z') || std::strchr("~!@#$%^&*()_+{}|:\"<>?", c) != nullptr;
}

// Each n by n block of device pixels as one pixel: its colour if the whole block has it, else
// SwaySession::kBlurred.
e2e::Image LogicalPixels(const e2e::Image& device, int n) {
  e2e::Image logical{device.width / n, device.height / n, {}};
  logical.rgb.reserve(static_cast<size_t>(logical.width) * logical.height * 3);
  for (int y = 0; y < logical.height; ++y) {
    for (int x = 0; x < logical.width; ++x) {
      e2e::Pixel block = device.At(x * n, y * n);
      for (int dy = 0; dy < n; ++dy)
        for (int dx = 0; dx < n; ++dx)
          if (!(device.At(x * n + dx, y * n + dy) == block)) block = SwaySession::kBlurred;
      logical.rgb.insert(logical.rgb.end(), {block.r, block.g, block.b});
    }
  }
  return logical;
}

}  // namespace

std::string MissingSway() {
  for (const char* program : {"sway", "swaymsg", "grim", "wayvnc", "jq", "setpriv"})
    if (!OnPath(program)) return program;
  if (!getpwnam(kCompositorUser)) return std::string("the user ") + kCompositorUser;
  return {};
}

SwaySession::SwaySession(const std::filesystem::path& logs, e2e::Pixel wallpaper, int bottomPanel,
                         int scale)
    : scale_(scale), logs_(logs) {
  const passwd* user = getpwnam(kCompositorUser);
  if (!user) throw std::runtime_error(std::string("no user ") + kCompositorUser);
  char folder[] = "/tmp/pinewink-sway-XXXXXX";
  if (!mkdtemp(folder)) throw std::runtime_error("no runtime folder for sway");
  runtimeDir_ = folder;
  // The compositor's own, as a session's runtime folder is its user's alone.
  if (chown(folder, user->pw_uid, user->pw_gid) != 0 || chmod(folder, 0700) != 0)
    throw std::runtime_error("cannot give the runtime folder to " + std::string(kCompositorUser));
  const std::filesystem::path config = runtimeDir_ / "config";
  {
    std::ofstream out(config);
    out << "output * bg " << Hex(wallpaper) << " solid_color\n"
        << "output HEADLESS-1 resolution " << kWidth << "x" << kHeight << " position 0 0 scale "
        << scale_ << "\n"
        << "xwayland disable\n"
        << "default_border none\n";
    if (bottomPanel > 0)
      out << "bar {\n  position bottom\n  height " << bottomPanel << "\n  status_command none\n}\n";
  }
  if (chown(config.c_str(), user->pw_uid, user->pw_gid) != 0)
    throw std::runtime_error("cannot give sway its configuration");
  // Headless, drawn in memory, with no input devices of the machine's.
  sway_ = std::make_unique<e2e::ChildProcess>(
      std::vector<std::string>{"setpriv", "--reuid=" + std::to_string(user->pw_uid),
                               "--regid=" + std::to_string(user->pw_gid), "--clear-groups", "env",
                               "-i", "HOME=" + runtimeDir_.string(),
                               "XDG_RUNTIME_DIR=" + runtimeDir_.string(), "WLR_BACKENDS=headless",
                               "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "sway", "-c",
                               config.string()},
      logs / "sway.log");
  const bool up = e2e::WaitUntil([&] {
    if (!sway_->Running()) return true;
    for (const auto& entry : std::filesystem::directory_iterator(runtimeDir_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos)
        waylandDisplay_ = name;
      if (name.rfind("sway-ipc.", 0) == 0) ipcSocket_ = entry.path();
    }
    return !waylandDisplay_.empty() && !ipcSocket_.empty();
  });
  if (!up || !sway_->Running()) throw std::runtime_error("sway did not start; see sway.log");
  StartVnc("HEADLESS-1", 0, logs / "wayvnc.log");
}

void SwaySession::StartVnc(const std::string& output, int left, const std::filesystem::path& log) {
  OutputInput added;
  added.left = left;
  const int port = FreeLoopbackPort();
  added.server = std::make_unique<e2e::ChildProcess>(
      ClientCommand({"wayvnc", "-o", output, "127.0.0.1", std::to_string(port)}), log);
  // The server takes connections once it has the output and has made its pointer and keyboard.
  e2e::WaitUntil([&] {
    if (!added.server->Running()) return true;
    try {
      added.input = std::make_unique<VncInput>(port);
    } catch (const std::runtime_error&) {
      return false;
    }
    return true;
  });
  if (!added.input) throw std::runtime_error("the VNC server did not start; see " + log.string());
  inputs_.push_back(std::move(added));
  current_ = &inputs_.front();
}

void SwaySession::SetScale(int scale) {
  Command("output HEADLESS-1 scale " + std::to_string(scale));
  scale_ = scale;
}

void SwaySession::AddSecondOutput(int width, int height) {
  Command("create_output");
  // The layout counts logical pixels: the first output ends at its width over its scale.
  Command("output HEADLESS-2 resolution " + std::to_string(width) + "x" + std::to_string(height) +
          " position " + std::to_string(kWidth / scale_) + " 0 scale " + std::to_string(scale_));
  if (!e2e::WaitUntil([&] {
        return e2e::Run({"swaymsg", "-s", ipcSocket_.string(), "-t", "get_outputs"})
                   .out.find("HEADLESS-2") != std::string::npos;
      }))
    throw std::runtime_error("sway made no second output");
  StartVnc("HEADLESS-2", kWidth, logs_ / "wayvnc-2.log");
}

SwaySession::OutputInput& SwaySession::InputAt(int deviceX) {
  OutputInput* found = &inputs_.front();
  for (OutputInput& input : inputs_)
    if (deviceX >= input.left) found = &input;
  return *found;
}

void SwaySession::SendPointer(OutputInput& to, std::pair<int, int> at) {
  // Two servers are two ways into the seat, which do not keep each other's order: what one sends
  // after the other has waited until the other's events are the compositor's.  (A hand moving
  // from one screen to the next takes longer.)
  if (lastSender_ && lastSender_ != &to) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  lastSender_ = &to;
  to.sent = at;
  to.input->Pointer(at.first, at.second, to.buttons);
}

SwaySession::~SwaySession() {
  inputs_.clear();  // the connections closed, the servers killed and reaped
  sway_.reset();    // likewise, and its clients lose their display
  std::error_code ec;
  std::filesystem::remove_all(runtimeDir_, ec);
}

// The session has no X display (no XWayland): a client that found the test's X display would use
// what hangs off it, such as the session bus that dbus-x11 starts for a display on first use,
// with its accessibility bus's socket in this session's runtime folder, which goes with it.
std::vector<std::string> SwaySession::ClientCommand(const std::vector<std::string>& argv) const {
  std::vector<std::string> command{"env", "-u", "DISPLAY", "WAYLAND_DISPLAY=" + waylandDisplay_,
                                   "XDG_RUNTIME_DIR=" + runtimeDir_.string()};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

e2e::Image SwaySession::Screenshot(const std::filesystem::path& savedAs) const {
  const e2e::CommandResult shot = e2e::Run(ClientCommand({"grim", savedAs.string()}));
  if (!shot.Succeeded()) throw std::runtime_error("grim took no screenshot: " + shot.err);
  const e2e::Image device = e2e::LoadImage(savedAs);
  return scale_ == 1 ? device : LogicalPixels(device, scale_);
}

bool SwaySession::IsFocused(const std::string& title) const {
  // A command on the focused window that matches it by title: sway answers it with an error when
  // nothing matches.
  const e2e::CommandResult matched = e2e::Run(
      {"swaymsg", "-s", ipcSocket_.string(), "[con_id=__focused__ title=\"^" + title + "$\"] nop"});
  return matched.Succeeded();
}

std::string SwaySession::Tree() const {
  const e2e::CommandResult tree =
      e2e::Run({"swaymsg", "-s", ipcSocket_.string(), "-t", "get_tree", "-r"});
  if (!tree.Succeeded()) throw std::runtime_error("sway gave no tree: " + tree.err);
  return tree.out;
}

void SwaySession::Command(const std::string& command) const {
  const e2e::CommandResult done = e2e::Run({"swaymsg", "-s", ipcSocket_.string(), command});
  if (!done.Succeeded())
    throw std::runtime_error("sway refused \"" + command + "\": " + done.out + done.err);
}

void SwaySession::CloseFocused() const {
  Command("kill");
}

namespace {

// The RFB button mask's bit of a button named as sway names it.
std::uint8_t ButtonBit(const std::string& button) {
  if (button == "button1") return 1;
  if (button == "button2") return 2;
  if (button == "button3") return 4;
  throw std::runtime_error("no button named " + button);
}

}  // namespace

void SwaySession::PointerTo(int x, int y) {
  // A VNC server's frame is its output's device pixels.
  const int deviceX = x * scale_, deviceY = y * scale_;
  OutputInput& to = InputAt(deviceX);
  current_ = &to;
  SendPointer(to, {deviceX - to.left, deviceY});
}

void SwaySession::Press(const std::string& button) {
  current_->buttons |= ButtonBit(button);
  SendPointer(*current_, current_->sent);
}

void SwaySession::Release(const std::string& button) {
  const std::uint8_t bit = ButtonBit(button);
  for (OutputInput& input : inputs_) {
    if (!(input.buttons & bit)) continue;
    input.buttons &= static_cast<std::uint8_t>(~bit);
    SendPointer(input, input.sent);  // where it pressed or last moved
  }
}

void SwaySession::Click(int x, int y, const std::string& button) {
  PointerTo(x, y);
  Press(button);
  Release(button);
}

void SwaySession::LeftDrag(const std::vector<std::pair<int, int>>& points) {
  if (points.empty()) return;
  PointerTo(points.front().first, points.front().second);
  Press("button1");
  for (const auto& [x, y] : points) PointerTo(x, y);
  Release("button1");
}

void SwaySession::Key(const std::string& name) {
  std::string key = name;
  const bool control = key.rfind("ctrl+", 0) == 0;
  if (control) key = key.substr(5);
  const KeySym sym = XStringToKeysym(key.c_str());
  if (sym == NoSymbol) throw std::runtime_error("no key named " + name);
  const KeySym ctrl = XStringToKeysym("Control_L");
  VncInput& keyboard = *inputs_.front().input;
  if (control) keyboard.Send(static_cast<std::uint32_t>(ctrl), true);
  keyboard.Send(static_cast<std::uint32_t>(sym), true);
  keyboard.Send(static_cast<std::uint32_t>(sym), false);
  if (control) keyboard.Send(static_cast<std::uint32_t>(ctrl), false);
}

void SwaySession::Type(const std::string& text) {
  const auto shift = static_cast<std::uint32_t>(XStringToKeysym("Shift_L"));
  VncInput& keyboard = *inputs_.front().input;
  for (char c : text) {
    const bool shifted = NeedsShift(c);
    if (shifted) keyboard.Send(shift, true);
    // Latin-1's keysyms are the characters' codes.
    keyboard.Send(static_cast<unsigned char>(c), true);
    keyboard.Send(static_cast<unsigned char>(c), false);
    if (shifted) keyboard.Send(shift, false);
  }
}

}  // namespace linux_e2e
