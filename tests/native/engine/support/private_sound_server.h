// A PulseAudio server of the test's own, with one null sink, that the test may freeze (SIGSTOP:
// what a hung server looks like to its clients), thaw and kill. While it lives, PULSE_SERVER of
// this process (and so of the engine and of any recorder the test starts) points at it; the
// test environment's own server is never touched.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "media.h"

namespace enginetest {

class PrivateSoundServer {
 public:
  static constexpr char kSink[] = "elamp_private_null";

  PrivateSoundServer();  // starts it; Running() tells whether it answers
  ~PrivateSoundServer();
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  bool Running() const { return pid_ > 0; }
  void Freeze();
  void Thaw();
  // Ends the server at once, as a crash or `kill -9` does: its clients lose their connection.
  void Kill();
  // Kills it and starts it again on the same socket, as a user's restart of the sound server
  // does; returns once the new one answers (Running()).
  void Restart();
  std::string Address() const { return "unix:" + dir_.File("native"); }

 private:
  void Start();
  TempDir dir_;
  pid_t pid_ = -1;
  bool frozen_ = false;
  std::optional<std::string> previousServer_;
};

}  // namespace enginetest
