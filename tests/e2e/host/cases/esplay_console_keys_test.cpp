// esplay.exe at Wine's console, as a person runs it from a terminal: inside tmux, keys sent as
// typed and the screen read back.  Space pauses and resumes, Right seeks 5 s on, i prints the
// stream once, q quits, and the terminal is left in the mode it was found in (which Wine's
// console also sees to when a program ends).
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <regex>
#include <string>

#include "harness/environment.h"
#include "harness/media.h"
#include "harness/process.h"
#include "harness/wait.h"
#include "harness/wine_paths.h"

namespace e2e {
namespace {

// Quoted for sh.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A tmux server of the case's own with one window, which runs `command` between two notes of
// the terminal's mode (stty -g) and notes its exit status; the window then stays to be read.
class TmuxWindow {
 public:
  TmuxWindow(const ScratchFolder& folder, const std::string& command)
      : folder_(folder),
        // A socket's name must be short (108 bytes), which the artifacts' folder is not.
        socket_(std::filesystem::temp_directory_path() /
                ("pinewink-tmux-" + std::to_string(getpid()))) {
    // The status comes last: once it is there, so is the rest.
    WriteFile(folder / "run.sh", "stty -g > mode-before\n" + command +
                                     "\nstatus=$?\nstty -g > mode-after\n"
                                     "echo $status > status.tmp && mv status.tmp status\n"
                                     "exec sleep 600\n");
    started_ = Tmux({"-f", "/dev/null", "new-session", "-d", "-x", "160", "-y", "40", "-c",
                     folder.Path().string(), "sh run.sh"})
                   .Succeeded();
  }
  ~TmuxWindow() {
    Tmux({"kill-server"});
    std::filesystem::remove(socket_);
  }
  TmuxWindow(const TmuxWindow&) = delete;
  TmuxWindow& operator=(const TmuxWindow&) = delete;

  bool Started() const { return started_; }
  void SendKeys(const std::string& key) const { Tmux({"send-keys", key}); }
  std::string Screen() const { return Tmux({"capture-pane", "-p"}).out; }
  std::string Noted(const char* name) const {
    return std::filesystem::exists(folder_ / name) ? ReadFile(folder_ / name) : "";
  }
  bool Finished() const { return !Noted("status").empty(); }

  struct Status {
    int positionSeconds;
    bool paused;
  };
  std::optional<Status> LastStatus() const {
    static const std::regex line(R"((\d+):(\d\d) / \S+  (playing|paused ))");
    const std::string screen = Screen();
    std::optional<Status> last;
    for (auto it = std::sregex_iterator(screen.begin(), screen.end(), line);
         it != std::sregex_iterator(); ++it)
      last = Status{std::stoi((*it)[1]) * 60 + std::stoi((*it)[2]), (*it)[3] == "paused "};
    return last;
  }

 private:
  CommandResult Tmux(std::vector<std::string> args) const {
    args.insert(args.begin(), {"tmux", "-S", socket_.string()});
    return e2e::Run(args, 30s);
  }
  const ScratchFolder& folder_;
  std::filesystem::path socket_;
  bool started_ = false;
};

TEST(EsplayConsoleKeys, SpacePausesRightSeeksIPrintsTheStreamQQuits) {
  E2E_REQUIRE_SOUND();
  if (!e2e::Run({"tmux", "-V"}).Succeeded()) GTEST_SKIP() << "needs tmux";
  ScratchFolder folder(ArtifactDir() / "console");
  MakeToneMp3(folder / "t.mp3", 440, 20.0);
  TmuxWindow tmux(folder, "wine " + Quoted((Win32Bin() / "esplay.exe").string()) + " " +
                              Quoted(WindowsPath(folder / "t.mp3")));
  ASSERT_TRUE(tmux.Started());
  auto at = [&](auto condition) {
    return WaitUntil([&] {
      std::optional<TmuxWindow::Status> s = tmux.LastStatus();
      return s && condition(*s);
    });
  };
  // The stated start: esplay plays, its status line on the screen.
  ASSERT_TRUE(at([](auto s) { return !s.paused && s.positionSeconds >= 1; })) << tmux.Screen();

  // Paused, the position moves only by the seek.
  tmux.SendKeys("Space");
  ASSERT_TRUE(at([](auto s) { return s.paused; })) << tmux.Screen();
  const int pausedAt = tmux.LastStatus()->positionSeconds;
  tmux.SendKeys("Right");
  ASSERT_TRUE(at([&](auto s) { return s.paused && s.positionSeconds >= pausedAt + 5; }))
      << tmux.Screen();
  EXPECT_LE(tmux.LastStatus()->positionSeconds, pausedAt + 6) << tmux.Screen();
  tmux.SendKeys("Space");
  ASSERT_TRUE(at([](auto s) { return !s.paused; })) << tmux.Screen();

  tmux.SendKeys("i");
  const std::string info = "MPEG 1 layer III, 44100 Hz, 2 channels";
  ASSERT_TRUE(WaitUntil([&] { return tmux.Screen().find(info) != std::string::npos; }))
      << tmux.Screen();

  tmux.SendKeys("q");
  ASSERT_TRUE(WaitUntil([&] { return tmux.Finished(); })) << tmux.Screen();
  const std::string screen = tmux.Screen();
  EXPECT_EQ(screen.find(info), screen.rfind(info)) << "once: " << screen;
  EXPECT_EQ(tmux.Noted("status"), "0\n") << screen;
  ASSERT_FALSE(tmux.Noted("mode-before").empty());
  EXPECT_EQ(tmux.Noted("mode-after"), tmux.Noted("mode-before"));
}

}  // namespace
}  // namespace e2e
