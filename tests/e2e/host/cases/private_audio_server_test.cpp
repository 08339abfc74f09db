// Two of the tests' own PulseAudio servers at once on one X display, each heard on its own sink,
// whatever session bus is about: the one dbus-x11 starts for the display on first use, or one a
// desktop session exports.  A server on such a bus takes the name org.PulseAudio1 there, and the
// second one to try ends at start; the audio-fault cases start theirs beside the test
// environment's own, which would then be the first.
#include "harness/private_audio_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "harness/environment.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/process.h"
#include "harness/scoped_environment.h"
#include "harness/sink_recorder.h"
#include "harness/wait.h"

namespace e2e {
namespace {

// A session bus of the test's own, as a desktop session has one.  Its folder is short, under
// /tmp: a socket path has a length limit.
class SessionBus {
 public:
  SessionBus() {
    std::string pattern = "/tmp/pe2e-bus.XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the bus");
    folder_ = pattern;
    daemon_.emplace(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + Address()},
        folder_ / "dbus-daemon.log");
  }
  ~SessionBus() {
    daemon_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  std::string Address() const { return "unix:path=" + (folder_ / "bus").string(); }
  bool Up() {
    return WaitUntil(
               [&] { return !daemon_->Running() || std::filesystem::exists(folder_ / "bus"); }) &&
           daemon_->Running();
  }

 private:
  std::filesystem::path folder_;
  std::optional<ChildProcess> daemon_;
};

struct BusCase {
  const char* name;
  bool desktopBus;  // false: none exported, so that a client on the display autolaunches one
};

void PrintTo(const BusCase& c, std::ostream* out) {
  *out << c.name;
}

const BusCase kBuses[] = {
    {"the_displays_bus_from_dbus_x11", false},
    {"a_desktop_sessions_bus", true},
};

class TwoPrivateAudioServers : public ::testing::TestWithParam<BusCase> {};

TEST_P(TwoPrivateAudioServers, StartOnOneDisplayAndEachPlaysOnItsOwnSink) {
  // No Wine: only the display, on which dbus-x11 would start its bus.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs DISPLAY: run it under scripts/with-testenv";
  const BusCase& c = GetParam();
  // dbus-launch is what libdbus runs to start the display's bus; without it there is none.
  if (!c.desktopBus && !std::filesystem::exists("/usr/bin/dbus-launch"))
    GTEST_SKIP() << "needs dbus-x11 (dbus-launch), which starts a session bus for the display";
  std::optional<SessionBus> bus;
  if (c.desktopBus) {
    bus.emplace();
    ASSERT_TRUE(bus->Up()) << "dbus-daemon did not start";
  }
  ScopedEnvironment address("DBUS_SESSION_BUS_ADDRESS",
                            bus ? std::optional<std::string>(bus->Address()) : std::nullopt);

  PrivateAudioServer first, second;
  ASSERT_NO_THROW(first.Start());
  ASSERT_NO_THROW(second.Start()) << "the second server beside the first";
  ASSERT_TRUE(first.Running()) << "the first server ended once the second started";

  const struct {
    PrivateAudioServer& server;
    double hertz;
    const char* name;
  } plays[] = {{first, 440, "first"}, {second, 660, "second"}};
  for (const auto& play : plays) {
    const std::filesystem::path tone = ArtifactDir() / (std::string(play.name) + ".wav");
    MakeToneWav(tone, play.hertz, 1.0);
    AudioServerOverride override(play.server.Address());
    SinkRecorder recorder(PrivateAudioServer::kSink,
                          ArtifactDir() / (std::string(play.name) + ".raw"));
    CommandResult played = e2e::Run({"paplay", tone.string()});
    EXPECT_TRUE(played.Succeeded()) << play.name << ": " << played.err;
    std::vector<HeardTone> tones = WaitForTones(recorder, 1, 0.8);
    ASSERT_EQ(tones.size(), 1u) << play.name << ": " << Describe(tones);
    EXPECT_TRUE(SamePitch(tones[0].frequency, play.hertz)) << play.name << ": " << Describe(tones);
  }
  EXPECT_TRUE(first.Running() && second.Running()) << "both still serve";
}

INSTANTIATE_TEST_SUITE_P(Buses, TwoPrivateAudioServers, ::testing::ValuesIn(kBuses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
