/*
 * Brings up one sway under another user and keeps what is needed to reach it. The constructor
 * gives that user the runtime folder, writes the configuration into it, starts sway through
 * setpriv and env, then polls the folder until both sockets have appeared. The names found there
 * serve the other methods: ClientCommand hands waylandDisplay_ to clients, grim among them, and
 * Message hands ipcSocket_ to swaymsg.
 */
#include "harness/sway_process.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "harness/wait.h"

namespace linux_e2e {

namespace {

// '#', six digits and the closing null fill the eight bytes exactly: {1, 2, 3} gives "#010203".
std::string Hex(e2e::Pixel p) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", p.r, p.g, p.b);
  return text;
}

}  // namespace

SwayProcess::SwayProcess(const std::filesystem::path& logs, e2e::Pixel wallpaper,
                         const std::string& moreConfig, const std::vector<std::string>& backend,
                         const std::function<bool(const SwayProcess&)>& ready) {
  const passwd* user = getpwnam(kCompositorUser);
  if (!user) throw std::runtime_error(std::string("no user ") + kCompositorUser);
  // The compositor's own, as a session's runtime folder is its user's alone.
  if (chown(runtimeDir_.Path().c_str(), user->pw_uid, user->pw_gid) != 0)
    throw std::runtime_error("cannot give the runtime folder to " + std::string(kCompositorUser));
  const std::filesystem::path config = runtimeDir_.Path() / "config";
  {
    // The inner block closes the stream, so the whole text is on disk before sway is started on
    // it.
    std::ofstream out(config);
    out << "output * bg " << Hex(wallpaper) << " solid_color\n"
        << "xwayland disable\n"
        << "default_border none\n"
        << moreConfig;
  }
  if (chown(config.c_str(), user->pw_uid, user->pw_gid) != 0)
    throw std::runtime_error("cannot give sway its configuration");
  // env -i empties the environment, so sway sees no display or session variable of the test's own,
  // only those listed here and the backend's.
  std::vector<std::string> command{"setpriv",
                                   "--reuid=" + std::to_string(user->pw_uid),
                                   "--regid=" + std::to_string(user->pw_gid),
                                   "--clear-groups",
                                   "env",
                                   "-i",
                                   "HOME=" + runtimeDir_.Path().string(),
                                   "XDG_RUNTIME_DIR=" + runtimeDir_.Path().string(),
                                   "WLR_LIBINPUT_NO_DEVICES=1",
                                   "WLR_RENDERER=pixman"};
  // These must stay NAME=value words before "sway": env takes the first word without '=' as the
  // program to run.
  command.insert(command.end(), backend.begin(), backend.end());
  command.insert(command.end(), {"sway", "-c", config.string()});
  sway_ = std::make_unique<e2e::ChildProcess>(command, logs / "sway.log");
  const bool up = e2e::WaitUntil([&] {
    // A sway that has died ends the wait at once instead of using up the deadline.
    if (!sway_->Running()) return true;
    for (const auto& entry : std::filesystem::directory_iterator(runtimeDir_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos)
        waylandDisplay_ = name;
      if (name.rfind("sway-ipc.", 0) == 0) ipcSocket_ = entry.path();
    }
    // `ready` is called only once both names are known, so it can already use ClientCommand and
    // Message on this object.
    return !waylandDisplay_.empty() && !ipcSocket_.empty() && (!ready || ready(*this));
  });
  // The wait also succeeds for a sway that exited, hence the second look at Running.
  if (!up || !sway_->Running()) {
    sway_.reset();
    throw std::runtime_error("sway did not start; see sway.log");
  }
}

SwayProcess::~SwayProcess() = default;  // sway killed and reaped, then its folder removed

std::vector<std::string> SwayProcess::ClientCommand(const std::vector<std::string>& argv) const {
  return WaylandClientCommand(waylandDisplay_, runtimeDir_.Path(), argv);
}

e2e::Image SwayProcess::Screenshot(const std::filesystem::path& savedAs) const {
  const e2e::CommandResult shot = e2e::Run(ClientCommand({"grim", savedAs.string()}));
  if (!shot.Succeeded()) throw std::runtime_error("grim took no screenshot: " + shot.err);
  return e2e::LoadImage(savedAs);
}

std::string SwayProcess::Tree() const {
  const e2e::CommandResult tree = Message({"-t", "get_tree", "-r"});
  if (!tree.Succeeded()) throw std::runtime_error("sway gave no tree: " + tree.err);
  return tree.out;
}

e2e::CommandResult SwayProcess::Message(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command{"swaymsg", "-s", ipcSocket_.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return e2e::Run(command);
}

}  // namespace linux_e2e
