// A sound server of the test's own, with one null sink, that the test may freeze (SIGSTOP: what a
// hung server looks like to its clients), thaw, kill and start again. While it lives,
// PULSE_SERVER of this process (and so of the engine and of any recorder the test starts) points
// at it; the test environment's own server is never touched.
//
// It is the kind of server the test environment runs (PINEWINK_SOUND_SERVER): PulseAudio, or
// PipeWire with pipewire-pulse and WirePlumber on a session bus of the server's own. Under
// PipeWire what the test freezes, kills and restarts is pipewire-pulse, the server the engine
// speaks to (as a desktop's `systemctl --user restart pipewire-pulse` does); the null sink is
// PipeWire's own node and outlives it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "media.h"

namespace enginetest {

class PrivateSoundServer {
 public:
  static constexpr char kSink[] = "elamp_private_null";

  PrivateSoundServer();  // starts it; Running() tells whether it answers
  ~PrivateSoundServer();
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  // "PipeWire" or "PulseAudio".
  static const char* KindName();
  bool Running() const { return pid_ > 0; }
  void Freeze();
  void Thaw();
  // Ends the server at once, as a crash or `kill -9` does: its clients lose their connection.
  void Kill();
  // Kills it and starts it again on the same socket, as a user's restart of the sound server
  // does; returns once the new one answers (Running()).
  void Restart();
  std::string Address() const { return "unix:" + socket_; }

  // Another null sink, made and removed as a desktop's sinks come and go (a headset plugged in
  // and pulled out); and the default sink, as a user's sound settings choose it.
  bool AddSink(const std::string& name);
  bool RemoveSink(const std::string& name);
  bool SetDefaultSink(const std::string& name);
  // Suspends a sink or lets it run again, as `pactl suspend-sink` does: the server still answers,
  // and the sink's streams stand still meanwhile.
  bool SuspendSink(const std::string& name, bool suspended);

 private:
  void Start();
  bool StartPipeWireGraph();
  bool WaitUntilAnswering();
  pid_t Spawn(const std::vector<std::string>& command, const std::string& log) const;

  TempDir dir_;
  const bool pipeWire_;
  std::string socket_;
  pid_t pid_ = -1;  // the server the engine connects to
  bool frozen_ = false;
  // Under PipeWire: the session bus, pipewire and WirePlumber, which stay across a restart.
  std::vector<pid_t> graph_;
  std::string busAddress_;
  std::optional<std::string> previousServer_;
  std::vector<std::pair<std::string, std::string>> addedSinks_;  // name, module index
};

}  // namespace enginetest
