#include "harness/private_audio_server.h"

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "harness/wait.h"

namespace e2e {

PrivateAudioServer::PrivateAudioServer() {
  std::string pattern = "/tmp/pe2e-pulse.XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for PulseAudio");
  folder_ = pattern;
}

PrivateAudioServer::~PrivateAudioServer() {
  if (server_) server_->Kill();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string PrivateAudioServer::Address() const {
  return "unix:" + (folder_ / "native").string();
}

void PrivateAudioServer::Start() {
  if (Running()) return;
  std::filesystem::remove(folder_ / "native");
  // -n: no default script, so nothing but these two modules; no autospawn, no cookie.  Even so
  // the daemon takes the name org.PulseAudio1 on the session bus, which dbus-x11 starts for the
  // X display on first use, and a second server there (the test environment's and this one)
  // ends at start with "D-Bus name org.PulseAudio1 already taken".  An address where no bus
  // listens, and no DISPLAY to start one for, keep it off every bus.
  std::vector<std::string> argv = {
      "env",
      "-u",
      "DISPLAY",
      "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder_ / "no-session-bus").string(),
      "HOME=" + folder_.string(),
      "XDG_RUNTIME_DIR=" + folder_.string(),
      "pulseaudio",
      "-n",
      "--daemonize=no",
      "--exit-idle-time=-1",
      "--disallow-exit",
      "--use-pid-file=no",
      "-L",
      "module-native-protocol-unix socket=" + (folder_ / "native").string() + " auth-anonymous=1",
      "-L",
      std::string("module-null-sink sink_name=") + kSink + " norewinds=1",
      "--log-target=stderr"};
  server_.emplace(argv, folder_ / "pulseaudio.log");
  bool answers = WaitUntil([&] {
    if (!server_->Running()) throw std::runtime_error("pulseaudio ended at start");
    return Run({"pactl", "-s", Address(), "info"}, 10s).Succeeded();
  });
  if (!answers) throw std::runtime_error("the private pulseaudio does not answer");
}

void PrivateAudioServer::Kill() {
  if (!server_) return;
  server_->Kill();
  server_.reset();
}

void PrivateAudioServer::Freeze() {
  if (server_) server_->Signal(SIGSTOP);
}

void PrivateAudioServer::Thaw() {
  if (server_) server_->Signal(SIGCONT);
}

bool PrivateAudioServer::Running() {
  return server_ && server_->Running();
}

AudioServerOverride::AudioServerOverride(const std::string& address)
    : server_("PULSE_SERVER", address) {}

}  // namespace e2e
