// The device choice that waveOut and DirectSound share, with the system's own case-blind
// comparison of names.
#include "engine/device_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine_error.h"

namespace {

// The unnamed middle device still counts, so number 3 gives index 2 and the refusal of number 4
// speaks of 3 devices.
const std::vector<std::wstring> kListed = {L"Speakers", L"", L"Headphones (USB)"};

struct Case {
  const char* what;
  std::string name;
  // Counted from 1, while chosen is an index from 0. Without a name, anything below 1 means the
  // default.
  int32_t number;
  std::optional<size_t> chosen;  // nothing: the system's default
  bool refused;
  // False only in the rows with neither a name nor a number above 0: the default must be settled
  // without listing the devices.
  bool listAsked;
  std::string reason;  // a refusal's
};

const Case kCases[] = {
    {"the default", "", 0, std::nullopt, false, false, ""},
    {"a number below 1 is the default", "", -1, std::nullopt, false, false, ""},
    {"the first device", "", 1, 0, false, true, ""},
    {"the third device", "", 3, 2, false, true, ""},
    {"a number beyond the list", "", 4, std::nullopt, true, true,
     "there is no device 4: the system has 3"},
    {"a name in another case", "headphones (usb)", 0, 2, false, true, ""},
    {"a name wins over the number", "SPEAKERS", 3, 0, false, true, ""},
    {"an unknown name", "Line Out", 1, std::nullopt, true, true, "no device is named \"Line Out\""},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

class DeviceChoice : public testing::TestWithParam<Case> {};

TEST_P(DeviceChoice, FollowsTheNameThenTheNumber) {
  const Case& c = GetParam();
  elamp::OutputSettings settings;
  settings.device = c.name;
  settings.deviceNumber = c.number;
  bool asked = false;
  // Passed as a callable, so the test can tell whether the choice fetched the list at all.
  auto list = [&asked] {
    asked = true;
    return kListed;
  };
  if (c.refused) {
    try {
      elamp::ChooseListedDevice(settings, list);
      // Reached only if nothing was thrown, so a missing refusal cannot pass unnoticed.
      ADD_FAILURE() << "chose a device";
    } catch (const elamp::EngineError& e) {
      EXPECT_EQ(e.Code(), ES_ERR_OUTPUT);
      EXPECT_EQ(e.Reason(), c.reason);
    }
  } else {
    EXPECT_EQ(elamp::ChooseListedDevice(settings, list), c.chosen);
  }
  EXPECT_EQ(asked, c.listAsked);
}

// Named by index because the descriptions hold spaces, which GoogleTest does not allow in test
// names; PrintTo supplies the description.
INSTANTIATE_TEST_SUITE_P(Table, DeviceChoice, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
