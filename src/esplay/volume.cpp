/*
 * Converts volume between percent and engine scale in integers, clamping first and adding half the
 * divisor so that division rounds to nearest.
 */
#include "esplay/volume.h"

#include <algorithm>

#include "elamp.h"

namespace esplay {
int32_t EngineVolume(int percent) {
  percent = std::clamp(percent, 0, 100);
  return (percent * ES_VOLUME_FULL + 50) / 100;
}

int VolumePercent(int32_t engineVolume) {
  engineVolume = std::clamp(engineVolume, 0, ES_VOLUME_FULL);
  return (engineVolume * 100 + ES_VOLUME_FULL / 2) / ES_VOLUME_FULL;
}

int SteppedVolume(int percent, bool up) {
  // From 98, a step up gives 100 and the next down 95.
  return std::clamp(percent + (up ? kVolumeStepPercent : -kVolumeStepPercent), 0, 100);
}

}  // namespace esplay
