/*
 * Runs a throwaway sound server as child processes of the test and points PULSE_SERVER at it while
 * it is up. Spawn forks each program into a private folder and environment. Under PipeWire the
 * constructor first builds the bus, graph and sink, and Start then launches the server that
 * clients connect to. Readiness is found by polling with a deadline, and a failed start shows as
 * pid_ being -1. The destructor ends the children and puts the old PULSE_SERVER back.
 */
#include "private_sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "files.h"

namespace enginetest {

namespace {

// Anything but exactly "pipewire", an unset variable included, selects PulseAudio.
bool UsePipeWire() {
  const char* kind = std::getenv("PINEWINK_SOUND_SERVER");
  return kind && std::strcmp(kind, "pipewire") == 0;
}

// The guard matters because kill() treats 0 as the caller's process group and -1 as every process
// it may signal. The waitpid reaps the child, so on return it is gone and leaves no zombie.
void EndProcess(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);  // a stopped process dies of SIGKILL too
  waitpid(pid, nullptr, 0);
}

}  // namespace

PrivateSoundServer::PrivateSoundServer() : pipeWire_(UsePipeWire()) {
  // Saved before Start overwrites it; an empty optional records that the variable was unset, so
  // the destructor unsets it again.
  if (const char* old = std::getenv("PULSE_SERVER")) previousServer_ = old;
  socket_ = pipeWire_ ? dir_.File("pulse/native") : dir_.File("native");
  // On failure pid_ stays -1 and PULSE_SERVER is unchanged; the destructor still ends whatever
  // graph_ holds.
  if (pipeWire_ && !StartPipeWireGraph()) return;
  Start();
}

const char* PrivateSoundServer::KindName() {
  return UsePipeWire() ? "PipeWire" : "PulseAudio";
}

// Runs `command` in the server's folders, off every session bus but the server's own (with none,
// an address where no bus listens): a second PulseAudio on a bus that the test environment's
// already uses ends at start with "D-Bus name org.PulseAudio1 already taken", and no DISPLAY to
// start one for.
pid_t PrivateSoundServer::Spawn(const std::vector<std::string>& command,
                                const std::string& log) const {
  const std::string bus =
      busAddress_.empty() ? "unix:path=" + dir_.File("no-session-bus") : busAddress_;
  pid_t pid = fork();
  // The parent leaves here with the child's pid, or -1 if fork failed. The child never returns: it
  // ends in execvp or _exit.
  if (pid != 0) return pid;
  unsetenv("DISPLAY");
  unsetenv("PULSE_SERVER");
  unsetenv("PIPEWIRE_REMOTE");
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
  setenv("HOME", dir_.Path().c_str(), 1);
  setenv("XDG_RUNTIME_DIR", dir_.Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
  setenv("XDG_STATE_HOME", dir_.File("state").c_str(), 1);
  // Appending keeps the output of the server before a Restart in the same log.
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
  }
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers copied from
  // the test process.
  _exit(127);
}

// The session bus, pipewire, WirePlumber and the null sink: a node of PipeWire's own that
// lingers, so that it is there again for a pipewire-pulse started anew.
bool PrivateSoundServer::StartPipeWireGraph() {
  const std::string addressFile = dir_.File("bus-address");
  // The shell's exec makes this pid dbus-daemon itself, so the later SIGKILL hits the daemon and
  // not a wrapping shell.
  pid_t bus = Spawn(
      {"sh", "-c",
       "exec dbus-daemon --session --nofork --nopidfile --print-address=3 3>'" + addressFile + "'"},
      dir_.File("dbus.log"));
  graph_.push_back(bus);
  // One 20 s deadline covers both loops: 5 s spent on the bus leaves 15 s for the sink.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (busAddress_.empty() && std::chrono::steady_clock::now() < until) {
    std::vector<uint8_t> text = ReadFile(addressFile);
    std::string address(text.begin(), text.end());
    // The address counts only once its newline is there, so a half-written file is read again 20
    // ms later.
    if (!address.empty() && address.back() == '\n')
      busAddress_ = address.substr(0, address.size() - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (busAddress_.empty()) return false;
  // Started only now because Spawn hands busAddress_ to the child at fork.
  graph_.push_back(Spawn({"pipewire"}, dir_.File("pipewire.log")));
  graph_.push_back(Spawn({"wireplumber"}, dir_.File("wireplumber.log")));
  const std::string node = std::string("{ factory.name=support.null-audio-sink node.name=") +
                           kSink +
                           " media.class=Audio/Sink object.linger=true audio.position=[FL FR] }";
  // Retried because pipewire may not accept connections yet; pw-cli's exit status 0 ends the loop.
  while (std::chrono::steady_clock::now() < until) {
    pid_t made = Spawn({"pw-cli", "create-node", "adapter", node}, dir_.File("pw-cli.log"));
    int status = 0;
    waitpid(made, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void PrivateSoundServer::Start() {
  if (pipeWire_) {
    // Takes no socket argument: it listens at pulse/native under the XDG_RUNTIME_DIR that Spawn
    // sets, which is the path in socket_.
    pid_ = Spawn({"pipewire-pulse"}, dir_.File("pipewire-pulse.log"));
  } else {
    // -n: no default script, so nothing but these two modules; no autospawn.
    pid_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                  "--use-pid-file=no", "-L",
                  "module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1", "-L",
                  std::string("module-null-sink sink_name=") + kSink + " norewinds=1",
                  "--log-target=file:" + dir_.File("pulseaudio.log")},
                 dir_.File("pulseaudio.stderr"));
  }
  if (pid_ < 0) return;
  if (WaitUntilAnswering()) {
    setenv("PULSE_SERVER", Address().c_str(), 1);
    return;
  }
  EndProcess(pid_);
  pid_ = -1;
}

// The server answers, and its null sink is there (PipeWire's node reaches pipewire-pulse a moment
// after it starts).
bool PrivateSoundServer::WaitUntilAnswering() {
  // The pipeline's status is grep's, so 0 means the sink was listed.
  const std::string ask =
      "pactl -s " + Address() + " list short sinks 2>/dev/null | grep -q '" + kSink + "'";
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    if (Run(ask) == 0) return true;
    // A server that has already exited ends the wait at once instead of using up the 20 s.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

PrivateSoundServer::~PrivateSoundServer() {
  Kill();
  // Last started, first ended, so the bus goes after its users.
  for (auto it = graph_.rbegin(); it != graph_.rend(); ++it) EndProcess(*it);
  if (previousServer_) {
    setenv("PULSE_SERVER", previousServer_->c_str(), 1);
  } else {
    unsetenv("PULSE_SERVER");
  }
}

void PrivateSoundServer::Kill() {
  EndProcess(pid_);
  pid_ = -1;
  // Without this, a Freeze after Restart would take the new process for frozen and send no
  // SIGSTOP.
  frozen_ = false;
}

void PrivateSoundServer::Restart() {
  Kill();
  Start();
}

bool PrivateSoundServer::AddSink(const std::string& name) {
  const std::string indexFile = dir_.File("module-" + name);
  // pactl prints the new module's index, which goes through a file because Run returns only the
  // exit status.
  if (Run("pactl -s " + Address() + " load-module module-null-sink sink_name=" + name + " >'" +
          indexFile + "' 2>/dev/null") != 0)
    return false;
  std::vector<uint8_t> text = ReadFile(indexFile);
  std::string index(text.begin(), text.end());
  while (!index.empty() && (index.back() == '\n' || index.back() == ' ')) index.pop_back();
  // Recorded before the wait, so RemoveSink can unload the module even if the sink is not listed
  // in time.
  addedSinks_.emplace_back(name, index);
  const std::string ask =
      "pactl -s " + Address() + " list short sinks 2>/dev/null | grep -q '" + name + "'";
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    if (Run(ask) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Unloads by index, since unloading by module name would take every null sink with it. Names that
// AddSink did not record give false.
bool PrivateSoundServer::RemoveSink(const std::string& name) {
  for (const auto& [added, index] : addedSinks_)
    if (added == name)
      return Run("pactl -s " + Address() + " unload-module " + index + " 2>/dev/null") == 0;
  return false;
}

bool PrivateSoundServer::SetDefaultSink(const std::string& name) {
  return Run("pactl -s " + Address() + " set-default-sink " + name + " 2>/dev/null") == 0;
}

bool PrivateSoundServer::SuspendSink(const std::string& name, bool suspended) {
  return Run("pactl -s " + Address() + " suspend-sink " + name + (suspended ? " 1" : " 0") +
             " 2>/dev/null") == 0;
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
