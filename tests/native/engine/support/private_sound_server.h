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
  std::string Address() const { return "unix:" + dir_.File("native"); }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  bool frozen_ = false;
  std::optional<std::string> previousServer_;
};

}  // namespace enginetest
