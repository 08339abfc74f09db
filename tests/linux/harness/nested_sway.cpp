#include "harness/nested_sway.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "harness/sway_session.h"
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

}  // namespace

std::string MissingNestedSway() {
  if (!std::getenv("DISPLAY")) return "an X display (scripts/with-testenv --window-manager)";
  for (const char* program : {"sway", "swaymsg", "grim", "wmctrl", "xhost", "setpriv"})
    if (!OnPath(program)) return program;
  if (!getpwnam(kCompositorUser)) return std::string("the user ") + kCompositorUser;
  return {};
}

NestedSway::NestedSway(const std::filesystem::path& logs, e2e::Pixel wallpaper) {
  const passwd* user = getpwnam(kCompositorUser);
  if (!user) throw std::runtime_error(std::string("no user ") + kCompositorUser);
  // The compositor's user may open windows on the test's X display.
  if (!e2e::Run({"xhost", std::string("+SI:localuser:") + kCompositorUser}).Succeeded())
    throw std::runtime_error("xhost refused the compositor's user");
  char folder[] = "/tmp/pinewink-nested-XXXXXX";
  if (!mkdtemp(folder)) throw std::runtime_error("no runtime folder for sway");
  runtimeDir_ = folder;
  if (chown(folder, user->pw_uid, user->pw_gid) != 0 || chmod(folder, 0700) != 0)
    throw std::runtime_error("cannot give the runtime folder to " + std::string(kCompositorUser));
  const std::filesystem::path config = runtimeDir_ / "config";
  {
    std::ofstream out(config);
    out << "output * bg " << Hex(wallpaper) << " solid_color\n"
        << "xwayland disable\n"
        << "default_border none\n";
  }
  if (chown(config.c_str(), user->pw_uid, user->pw_gid) != 0)
    throw std::runtime_error("cannot give sway its configuration");
  sway_ = std::make_unique<e2e::ChildProcess>(
      std::vector<std::string>{"setpriv", "--reuid=" + std::to_string(user->pw_uid),
                               "--regid=" + std::to_string(user->pw_gid), "--clear-groups", "env",
                               "-i", "HOME=" + runtimeDir_.string(),
                               "XDG_RUNTIME_DIR=" + runtimeDir_.string(),
                               std::string("DISPLAY=") + std::getenv("DISPLAY"), "WLR_BACKENDS=x11",
                               "WLR_X11_OUTPUTS=2", "WLR_RENDERER=pixman",
                               "WLR_LIBINPUT_NO_DEVICES=1", "sway", "-c", config.string()},
      logs / "sway.log");
  const bool up = e2e::WaitUntil([&] {
    if (!sway_->Running()) return true;
    for (const auto& entry : std::filesystem::directory_iterator(runtimeDir_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos)
        waylandDisplay_ = name;
      if (name.rfind("sway-ipc.", 0) == 0) ipcSocket_ = entry.path();
    }
    return !waylandDisplay_.empty() && !ipcSocket_.empty() && OutputCount() == 2;
  });
  if (!up || !sway_->Running()) throw std::runtime_error("sway did not start; see sway.log");
}

NestedSway::~NestedSway() {
  sway_.reset();  // killed and reaped; its clients lose their display
  std::error_code ec;
  std::filesystem::remove_all(runtimeDir_, ec);
}

std::vector<std::string> NestedSway::ClientCommand(const std::vector<std::string>& argv) const {
  std::vector<std::string> command{"env", "-u", "DISPLAY", "WAYLAND_DISPLAY=" + waylandDisplay_,
                                   "XDG_RUNTIME_DIR=" + runtimeDir_.string()};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

e2e::Image NestedSway::Screenshot(const std::filesystem::path& savedAs) const {
  const e2e::CommandResult shot = e2e::Run(ClientCommand({"grim", savedAs.string()}));
  if (!shot.Succeeded()) throw std::runtime_error("grim took no screenshot: " + shot.err);
  return e2e::LoadImage(savedAs);
}

int NestedSway::OutputCount() const {
  const e2e::CommandResult outputs =
      e2e::Run({"swaymsg", "-s", ipcSocket_.string(), "-t", "get_outputs", "-r"});
  int count = 0;
  for (size_t at = outputs.out.find("\"name\": \"X11-"); at != std::string::npos;
       at = outputs.out.find("\"name\": \"X11-", at + 1))
    ++count;
  return count;
}

std::string NestedSway::Tree() const {
  const e2e::CommandResult tree =
      e2e::Run({"swaymsg", "-s", ipcSocket_.string(), "-t", "get_tree", "-r"});
  if (!tree.Succeeded()) throw std::runtime_error("sway gave no tree: " + tree.err);
  return tree.out;
}

void NestedSway::CloseOutput(const std::string& name) const {
  const int before = OutputCount();
  if (!e2e::Run({"wmctrl", "-c", name}).Succeeded())
    throw std::runtime_error("no window of the output " + name);
  if (!e2e::WaitUntil([&] { return OutputCount() < before; }))
    throw std::runtime_error("sway kept the output " + name);
}

}  // namespace linux_e2e
