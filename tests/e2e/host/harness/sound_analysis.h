// Reading a recording the way a listener would: where there is sound and where silence, and at
// what pitch.
#pragma once

#include <vector>

#include "harness/sink_recorder.h"

namespace e2e {

struct SoundSegment {
  double start = 0;  // seconds from the start of the recording
  double end = 0;
  double Duration() const { return end - start; }
};

struct SegmentOptions {
  int threshold = 300;          // peak amplitude (of 32767) above which a window counts as sound
  double window = 0.005;        // seconds per analysis window
  double shortestGap = 0.05;    // silences shorter than this do not split a sound
  double shortestSound = 0.02;  // sounds shorter than this are clicks, not sound
};

// The stretches of sound, in order.
std::vector<SoundSegment> FindSoundSegments(const Recording& recording,
                                            const SegmentOptions& options = {});

// The frequency of a tone within a segment, from its rising zero crossings (with a little
// hysteresis so that noise around zero does not count); the segment's first and last 5% are left
// out, where a tone fades in or out.
double FrequencyByZeroCrossings(const Recording& recording, const SoundSegment& segment,
                                int channel = 0);

// The pitch a listener hears in a segment: the median of its 50 ms windows' frequencies.  A busy
// machine's audio path drops or delays pieces inside a tone; a window with such a dropout reads
// low, and would pull a frequency counted over the whole segment off by several per cent.
double PitchOf(const Recording& recording, const SoundSegment& segment);

// The largest absolute sample of a channel within a segment.
int PeakLevel(const Recording& recording, const SoundSegment& segment, int channel = 0);

}  // namespace e2e
