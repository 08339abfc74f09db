// A PulseAudio server of the test's own, with one null sink, that the test may start late and
// kill at will: what the program meets when the audio server is not running yet, comes back, or
// dies while music plays.  The test environment's own server is never touched.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "harness/process.h"
#include "harness/scoped_environment.h"

namespace e2e {

class PrivateAudioServer {
 public:
  static constexpr char kSink[] = "pe2e_private_null";

  // Makes the server's folder; the server itself does not run until Start().
  PrivateAudioServer();
  ~PrivateAudioServer();  // kills the server if it runs and removes its folder
  PrivateAudioServer(const PrivateAudioServer&) = delete;
  PrivateAudioServer& operator=(const PrivateAudioServer&) = delete;

  // Starts it and returns once it answers.
  void Start();
  // Ends it at once, as a crash would.
  void Kill();
  // Stops it (SIGSTOP) and lets it go on (SIGCONT): a hung server, as its clients see one, keeps
  // their connections and answers nothing.
  void Freeze();
  void Thaw();
  bool Running();
  // The address for PULSE_SERVER ("unix:/tmp/.../native"); a client finds nothing there while the
  // server is down.
  std::string Address() const;

 private:
  std::filesystem::path folder_;  // short, under /tmp: a socket path has a length limit
  std::optional<ChildProcess> server_;
};

// Points PULSE_SERVER of this process, and so of every program it starts from now on (Wine,
// parec), at another server; the old value comes back when the object goes away.
class AudioServerOverride {
 public:
  explicit AudioServerOverride(const std::string& address);

 private:
  ScopedEnvironment server_;
};

}  // namespace e2e
