/*
 * Converts between percent and the engine's scale, rounding to the nearest both ways, so that a
 * whole percentage survives the round trip.
 */
#include "esplay/volume.h"

#include <algorithm>

namespace esplay {
namespace {

constexpr int32_t kFullVolume = 65535;

}  // namespace

int32_t EngineVolume(int percent) {
  percent = std::clamp(percent, 0, 100);
  // Adding half the divisor rounds: 50 gives 3276800 / 100 = 32768.
  return (percent * kFullVolume + 50) / 100;
}

int VolumePercent(int32_t engineVolume) {
  engineVolume = std::clamp(engineVolume, 0, kFullVolume);
  return (engineVolume * 100 + kFullVolume / 2) / kFullVolume;
}

int SteppedVolume(int percent, bool up) {
  return std::clamp(percent + (up ? kVolumeStepPercent : -kVolumeStepPercent), 0, 100);
}

}  // namespace esplay
