// The system's word that the work area or the display changed, as the backend's listener hears
// it: the system sends it to every top-level window, the backend's hidden one among them (sent,
// not posted: WM_SETTINGCHANGE may carry a string, and the system refuses to post it).
#include <gtest/gtest.h>

#include <ostream>

#include "TestSupport.h"

namespace forms::win32::test {
namespace {

struct SentMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

BOOL CALLBACK SendTo(HWND window, LPARAM message) {
  const auto* m = reinterpret_cast<const SentMessage*>(message);
  SendMessageW(window, m->message, m->wParam, m->lParam);
  return TRUE;
}

// Sends the message to each top-level window of this thread, as the system's broadcast reaches
// them: only this thread's, as a real broadcast would reach every other program of the session.
void SendToThreadWindows(UINT message, WPARAM wParam, LPARAM lParam) {
  SentMessage m{message, wParam, lParam};
  EnumThreadWindows(GetCurrentThreadId(), &SendTo, reinterpret_cast<LPARAM>(&m));
}

using WorkAreaTest = RealWindowTest;

struct Announcement {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool heard;
  friend void PrintTo(const Announcement& a, std::ostream* os) { *os << a.name; }
};

class WorkAreaAnnouncement : public WorkAreaTest,
                             public ::testing::WithParamInterface<Announcement> {};

TEST_P(WorkAreaAnnouncement, ReachesTheListenerOnlyForTheWorkAreaOrTheDisplay) {
  int heard = 0;
  backend->SetWorkAreaListener([&] { ++heard; });
  SendToThreadWindows(GetParam().message, GetParam().wParam, GetParam().lParam);
  EXPECT_EQ(heard, GetParam().heard ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, WorkAreaAnnouncement,
    ::testing::Values(Announcement{"WorkAreaSetting", WM_SETTINGCHANGE, SPI_SETWORKAREA, 0, true},
                      Announcement{"DisplayResolution", WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600),
                                   true},
                      // Other settings are announced the same way and move nothing.
                      Announcement{"AnotherSetting", WM_SETTINGCHANGE, SPI_SETBEEP, 0, false},
                      Announcement{"PolicyOrLocale", WM_SETTINGCHANGE, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkAreaTest, AReplacedListenerNoLongerHearsAndAnEmptyOneStopsTheCalls) {
  int first = 0, second = 0;
  backend->SetWorkAreaListener([&] { ++first; });
  backend->SetWorkAreaListener([&] { ++second; });
  SendToThreadWindows(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  backend->SetWorkAreaListener({});
  SendToThreadWindows(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace forms::win32::test
