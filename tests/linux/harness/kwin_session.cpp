#include "harness/kwin_session.h"

#include <link.h>

#include <cstdlib>
#include <stdexcept>

#include "harness/wait.h"
#include "harness/x11_windows.h"

namespace linux_e2e {

namespace {

// The dynamic loader this test program runs under (its ELF interpreter): the machine's own.
std::string DynamicLoader() {
  std::string loader;
  dl_iterate_phdr(
      [](dl_phdr_info* object, size_t, void* found) {
        // The first object listed is the program itself.
        for (int i = 0; i < object->dlpi_phnum; ++i) {
          const ElfW(Phdr)& header = object->dlpi_phdr[i];
          if (header.p_type == PT_INTERP)
            *static_cast<std::string*>(found) =
                reinterpret_cast<const char*>(object->dlpi_addr + header.p_vaddr);
        }
        return 1;
      },
      &loader);
  if (loader.empty()) throw std::runtime_error("the test program names no dynamic loader");
  return loader;
}

// The program's file, as PATH finds it.
std::string ProgramFile(const std::string& name) {
  const e2e::CommandResult found = e2e::Run({"sh", "-c", "command -v " + name});
  if (!found.Succeeded() || found.out.empty()) throw std::runtime_error("no " + name + " on PATH");
  return found.out.substr(0, found.out.find('\n'));
}

void Xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  const e2e::CommandResult done = e2e::Run(args, std::chrono::seconds(30));
  if (!done.Succeeded()) throw std::runtime_error(e2e::CommandLine(args) + " failed: " + done.err);
}

}  // namespace

std::string MissingKwin() {
  if (!std::getenv("DISPLAY")) return "an X display (scripts/with-testenv)";
  return FirstMissingProgram({"kwin_wayland", "dbus-run-session", "xdotool", "import"});
}

KwinSession::KwinSession(const std::filesystem::path& logs) {
  const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  const std::filesystem::path log = logs / "kwin.log";
  std::filesystem::remove(log);
  session_ = std::make_unique<OnPrivateBus>(
      std::vector<std::string>{
          // Its configuration, caches and data in the session's folder, not in the user's home.
          "-u", "XDG_CONFIG_HOME", "-u", "XDG_CACHE_HOME", "-u", "XDG_DATA_HOME",
          "HOME=" + runtime_.Path().string(), "XDG_RUNTIME_DIR=" + runtime_.Path().string(),
          "DISPLAY=" + display,
          // Drawn without OpenGL: Mesa's software driver cannot bind the X window's pixmaps as
          // EGL images, so KWin would try, say so in its log and draw with QPainter all the same.
          "KWIN_COMPOSE=Q",
          // Debian gives kwin_wayland the file capability cap_sys_resource; where that lies
          // outside the bounding set (a container), the kernel refuses to start the file
          // (EPERM), and through the dynamic loader the same program runs without it.  KWin then
          // takes its own Qt platform plugin only when told: it looks for its name in the
          // program's path, which is then the loader's.
          "KWIN_FORCE_OWN_QPA=1"},
      std::vector<std::string>{DynamicLoader(), ProgramFile("kwin_wayland"), "--x11-display",
                               display, "--socket", kSocketName, "--width", std::to_string(kWidth),
                               "--height", std::to_string(kHeight), "--no-lockscreen",
                               "--no-global-shortcuts", "--no-kactivities"},
      log);
  // Up once its socket is there and its output's window, which carries KWin's process id, is on
  // the display.
  const bool up = e2e::WaitUntil([&] {
    if (!session_->Running()) return true;
    if (!std::filesystem::exists(runtime_.Path() / kSocketName)) return false;
    for (pid_t process : session_->Processes()) {
      const e2e::CommandResult found =
          e2e::Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(process)});
      if (found.Succeeded() && !found.out.empty()) window_ = std::stoul(found.out);
    }
    return window_ != 0;
  });
  if (!up || !session_->Running()) throw std::runtime_error("kwin did not start; see kwin.log");
}

KwinSession::~KwinSession() = default;

std::vector<std::string> KwinSession::ClientCommand(const std::vector<std::string>& argv) const {
  return WaylandClientCommand(kSocketName, runtime_.Path(), argv);
}

e2e::Image KwinSession::Screenshot(const std::filesystem::path& savedAs) const {
  const e2e::CommandResult shot =
      e2e::Run({"import", "-window", std::to_string(window_), savedAs.string()});
  if (!shot.Succeeded()) throw std::runtime_error("import took no screenshot: " + shot.err);
  return e2e::LoadImage(savedAs);
}

std::pair<int, int> KwinSession::OnDisplay(int x, int y) const {
  const XRect at = X11Windows().ScreenRect(window_);
  return {at.left + x, at.top + y};
}

void KwinSession::PointerTo(int x, int y) const {
  const auto [onX, onY] = OnDisplay(x, y);
  Xdotool({"mousemove", std::to_string(onX), std::to_string(onY)});
}

void KwinSession::Click(int x, int y, int button) const {
  const auto [onX, onY] = OnDisplay(x, y);
  Xdotool({"mousemove", std::to_string(onX), std::to_string(onY), "click", std::to_string(button)});
}

void KwinSession::Key(const std::string& name) const {
  // To KWin's window whatever had the X keyboard before (an ended window manager may have left
  // it to none).
  Xdotool({"windowfocus", std::to_string(window_), "key", name});
}

}  // namespace linux_e2e
