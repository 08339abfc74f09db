// A session bus of the case's own (the harness's PrivateSessionBus, its files with the case's
// artifacts), the answers of the tools that talk to the program over it, and the sound case on
// such a bus.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/desktop.h"
#include "harness/private_session_bus.h"
#include "harness/process.h"
#include "harness/scoped_environment.h"
#include "harness/wait.h"
#include "sound_case.h"

namespace linux_e2e {

// The case's own bus, its files with the case's artifacts.
class PrivateSessionBus : public e2e::PrivateSessionBus {
 public:
  PrivateSessionBus() : e2e::PrivateSessionBus(ArtifactDir()) {}
};

// What a tool printed, without the line end.
inline std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// file:// and the path, escaped as GLib escapes it for the characters the cases' paths hold.
inline std::string FileUri(const std::filesystem::path& file) {
  std::string uri = "file://";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

// playerctl on the program's player: its output, or "(failed: ...)" when it failed.
inline std::string Playerctl(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"playerctl", "--player=pinewink"};
  argv.insert(argv.end(), args.begin(), args.end());
  const e2e::CommandResult result = e2e::Run(argv, e2e::kDeadline);
  if (!result.Succeeded()) return "(failed: " + Trimmed(result.err) + ")";
  return Trimmed(result.out);
}

// A gdbus call of a method on the program's object: its output, or "(failed: ...)".
inline std::string CallPlayer(const std::string& method, const std::vector<std::string>& args = {},
                              const std::string& busName = "org.mpris.MediaPlayer2.pinewink") {
  std::vector<std::string> argv = {"gdbus",
                                   "call",
                                   "--session",
                                   "--dest",
                                   busName,
                                   "--object-path",
                                   "/org/mpris/MediaPlayer2",
                                   "--method",
                                   method};
  argv.insert(argv.end(), args.begin(), args.end());
  const e2e::CommandResult result = e2e::Run(argv, e2e::kDeadline);
  if (!result.Succeeded()) return "(failed: " + Trimmed(result.err) + ")";
  return Trimmed(result.out);
}

// The names on the bus, as the bus lists them.
inline std::string BusNames() {
  const e2e::CommandResult result =
      e2e::Run({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.ListNames"},
               e2e::kDeadline);
  return result.out;
}

// Waits until playerctl answers with this, and returns its last answer.
inline std::string WaitForPlayerctl(const std::vector<std::string>& args,
                                    const std::string& expected) {
  std::string answer;
  e2e::WaitUntil([&] { return (answer = Playerctl(args)) == expected; });
  return answer;
}

// What "gdbus monitor" prints of the program's object: its signals, one line each.
class BusMonitor {
 public:
  explicit BusMonitor(const std::string& busName = "org.mpris.MediaPlayer2.pinewink")
      : file_(ArtifactDir() / "bus-monitor.log") {
    std::filesystem::remove(file_);
    process_ = std::make_unique<e2e::ChildProcess>(
        std::vector<std::string>{"gdbus", "monitor", "--session", "--dest", busName,
                                 "--object-path", "/org/mpris/MediaPlayer2"},
        file_);
  }
  std::string Text() const {
    std::ifstream in(file_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Where the signals printed so far end: a later wait can look only past it.
  std::streamoff End() const {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    return ec ? 0 : static_cast<std::streamoff>(size);
  }
  // The lines after `from` that hold this piece.
  int CountLines(const std::string& piece, std::streamoff from = 0) const {
    std::ifstream in(file_);
    in.seekg(from);
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.find(piece) != std::string::npos;
    return count;
  }
  // Waits until a line after `from` holds every one of these pieces; returns that line.
  std::optional<std::string> WaitForLine(const std::vector<std::string>& pieces,
                                         std::streamoff from = 0) const {
    std::optional<std::string> found;
    e2e::WaitUntil([&] {
      std::ifstream in(file_);
      in.seekg(from);
      for (std::string line; std::getline(in, line);) {
        bool all = true;
        for (const std::string& piece : pieces) all = all && line.find(piece) != std::string::npos;
        if (all) {
          found = line;
          return true;
        }
      }
      return false;
    });
    return found;
  }

 private:
  std::filesystem::path file_;
  std::unique_ptr<e2e::ChildProcess> process_;
};

// A sound case whose program and tools share a private session bus.
class SessionBusCase : public SoundCase {
 protected:
  void SetUp() override {
    SoundCase::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(e2e::Run({"playerctl", "--version"}).Succeeded())
        << "needs playerctl (Debian's package; scripts/setup installs it)";
    bus_ = std::make_unique<PrivateSessionBus>();
  }
  void TearDown() override {
    SoundCase::TearDown();  // the program before its bus
    bus_.reset();
  }

 private:
  std::unique_ptr<PrivateSessionBus> bus_;
};

}  // namespace linux_e2e
