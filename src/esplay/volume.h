// esplay's volume is a percentage of the engine's full scale (0..ES_VOLUME_FULL, applied to the
// samples as a factor), changed in steps of five.
#pragma once

#include <cstdint>

namespace esplay {

constexpr int kVolumeStepPercent = 5;

// The engine's value for a percentage (0..100) and the percentage nearest an engine value.
int32_t EngineVolume(int percent);
int VolumePercent(int32_t engineVolume);

// One step up or down from `percent`, kept within 0..100.
int SteppedVolume(int percent, bool up);

}  // namespace esplay
