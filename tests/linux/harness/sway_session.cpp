#include "harness/sway_session.h"

#include <X11/Xlib.h>
#include <pwd.h>

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "harness/vnc_input.h"
#include "harness/wait.h"

namespace linux_e2e {

namespace {

// The characters a US keyboard types with Shift held.
bool NeedsShift(char c) {
  return (c >= 'A' && c <= 'Z') || std::strchr("~!@#$%^&*()_+{}|:\"<>?", c) != nullptr;
}

// Each n by n block of device pixels as one pixel: its colour if the whole block has it, else
// SwaySession::kBlurred.
e2e::Image LogicalPixels(const e2e::Image& device, int n) {
  // The division drops a remainder: 1024 by 768 at a scale of 3 gives 341 by 256, and the last
  // device column is not read.
  e2e::Image logical{device.width / n, device.height / n, {}};
  logical.rgb.reserve(static_cast<size_t>(logical.width) * logical.height * 3);
  for (int y = 0; y < logical.height; ++y) {
    for (int x = 0; x < logical.width; ++x) {
      // The top left pixel stands for the block until another one differs. Once the block is
      // kBlurred it stays so, because a later pixel either equals kBlurred or sets it again.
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
  if (std::string missing =
          FirstMissingProgram({"sway", "swaymsg", "grim", "wayvnc", "jq", "setpriv"});
      !missing.empty())
    return missing;
  if (!getpwnam(kCompositorUser)) return std::string("the user ") + kCompositorUser;
  return {};
}

SwaySession::SwaySession(const std::filesystem::path& logs, e2e::Pixel wallpaper, int bottomPanel,
                         int scale)
    : scale_(scale), logs_(logs) {
  std::ostringstream config;
  config << "output HEADLESS-1 resolution " << kWidth << "x" << kHeight << " position 0 0 scale "
         << scale_ << "\n";
  if (bottomPanel > 0)
    config << "bar {\n  position bottom\n  height " << bottomPanel << "\n  status_command none\n}\n";
  // Headless, drawn in memory.
  sway_ = std::make_unique<SwayProcess>(logs, wallpaper, config.str(),
                                        std::vector<std::string>{"WLR_BACKENDS=headless"});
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
        return sway_->Message({"-t", "get_outputs"})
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
}

std::vector<std::string> SwaySession::ClientCommand(const std::vector<std::string>& argv) const {
  return sway_->ClientCommand(argv);
}

e2e::Image SwaySession::Screenshot(const std::filesystem::path& savedAs) const {
  const e2e::Image device = sway_->Screenshot(savedAs);
  return scale_ == 1 ? device : LogicalPixels(device, scale_);
}

bool SwaySession::IsFocused(const std::string& title) const {
  // A command on the focused window that matches it by title: sway answers it with an error when
  // nothing matches.
  const e2e::CommandResult matched = sway_->Message({"[con_id=__focused__ title=\"^" + title + "$\"] nop"});
  return matched.Succeeded();
}

std::string SwaySession::Tree() const { return sway_->Tree(); }

void SwaySession::Command(const std::string& command) const {
  const e2e::CommandResult done = sway_->Message({command});
  if (!done.Succeeded())
    throw std::runtime_error("sway refused \"" + command + "\": " + done.out + done.err);
}

void SwaySession::CloseFocused() const {
  Command("kill");
}

namespace {

// The RFB button mask's bit of a button named as sway names it.
std::uint8_t ButtonBit(const std::string& button) {
  // Button n has bit n - 1, so button3 is 4. An unknown name throws before Press or Release has
  // changed the mask.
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

// The loop visits the first point again, now with the button held, so even a drag of one point
// gives a motion event between press and release. No points means no events at all.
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
