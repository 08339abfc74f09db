#include "private_sound_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace enginetest {

PrivateSoundServer::PrivateSoundServer() {
  if (const char* old = std::getenv("PULSE_SERVER")) previousServer_ = old;
  Start();
}

void PrivateSoundServer::Start() {
  const std::string socket = dir_.File("native");
  const std::string home = "HOME=" + dir_.Path(), runtime = "XDG_RUNTIME_DIR=" + dir_.Path();
  // Off every session bus: even with -n the daemon takes the name org.PulseAudio1 on the session
  // bus, which dbus-x11 starts for the X display on first use, and a second server there (the
  // test environment's and this one) ends at start with "D-Bus name org.PulseAudio1 already
  // taken".  An address where no bus listens, and no DISPLAY to start one for, keep it off.
  const std::string noBus = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir_.File("no-session-bus");
  const std::string protocol = "module-native-protocol-unix socket=" + socket + " auth-anonymous=1";
  const std::string sink = std::string("module-null-sink sink_name=") + kSink + " norewinds=1";
  const std::string log = "--log-target=file:" + dir_.File("pulseaudio.log");
  pid_ = fork();
  if (pid_ == 0) {
    // -n: no default script, so nothing but these two modules; no autospawn.
    execlp("env", "env", "-u", "DISPLAY", noBus.c_str(), home.c_str(), runtime.c_str(),
           "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
           "--use-pid-file=no", "-L", protocol.c_str(), "-L", sink.c_str(), log.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) return;
  const std::string ask = "pactl -s unix:" + socket + " info >/dev/null 2>&1";
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    if (Run(ask) == 0) {
      setenv("PULSE_SERVER", Address().c_str(), 1);
      return;
    }
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

PrivateSoundServer::~PrivateSoundServer() {
  Kill();
  if (previousServer_) {
    setenv("PULSE_SERVER", previousServer_->c_str(), 1);
  } else {
    unsetenv("PULSE_SERVER");
  }
}

void PrivateSoundServer::Kill() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);  // a stopped process dies of SIGKILL too
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
  frozen_ = false;
}

void PrivateSoundServer::Restart() {
  Kill();
  Start();
}

void PrivateSoundServer::Freeze() {
  if (pid_ > 0 && !frozen_) kill(pid_, SIGSTOP);
  frozen_ = true;
}

void PrivateSoundServer::Thaw() {
  if (pid_ > 0 && frozen_) kill(pid_, SIGCONT);
  frozen_ = false;
}

}  // namespace enginetest
