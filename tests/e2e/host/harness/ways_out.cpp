#include "harness/ways_out.h"

namespace e2e {

using Clock = std::chrono::steady_clock;

void PrintTo(const WayOut& way, std::ostream* out) {
  *out << way.name;
}

std::string WayOutName(const ::testing::TestParamInfo<WayOut>& info) {
  return info.param.name;
}

std::optional<std::chrono::milliseconds> EndTimed(Pinewink& program, const WayOut& way) {
  Clock::time_point asked;
  if (way.viaMenu) {
    // The clock starts as "Exit" is entered, after the menu was opened and walked.
    program.Choose(MenuItem::kExit, [&] { asked = Clock::now(); });
  } else {
    asked = Clock::now();
    program.GetDriver().Post(program.Ornament(), "WM_CLOSE");
  }
  if (!program.App().WaitForExit(std::chrono::seconds(10))) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
}

}  // namespace e2e
