// A recording as a listener would tell it: which tones were heard, from when to when, at what
// pitch.  Two tones that follow each other with no silence between them still count as two when
// their pitches differ.
#pragma once

#include <string>
#include <vector>

#include "harness/sink_recorder.h"
#include "harness/sound_analysis.h"

namespace e2e {

struct HeardTone {
  double start = 0;  // seconds from the start of the recording
  double end = 0;
  double frequency = 0;
  double Duration() const { return end - start; }
};

// Silences of more than 50 ms separate tones (a shorter one inside a tone is a dropout of the
// audio path); so do pitch changes of more than 10%, unless the odd pitch is a glitch of under
// a quarter of a second inside one tone.
std::vector<HeardTone> HeardTones(const Recording& recording);

// Waits until the recording holds at least `count` tones, the last one at least `seconds` long,
// and returns them (fewer when the deadline passed first).
std::vector<HeardTone> WaitForTones(SinkRecorder& recorder, size_t count, double seconds = 0.3);

// How many plays of a file `seconds` long one heard tone holds (at least one): the repeat check
// comes once a second, and a restart that follows the end within a dropout's length sounds as
// one tone with the play before it.
double PlaysIn(const HeardTone& tone, double seconds);

// The silences between consecutive tones, in seconds.
std::vector<double> GapsBetween(const std::vector<HeardTone>& tones);

// Whether a frequency is the expected one within 3% (zero crossings of a clean sine are exact
// to well under that).
bool SamePitch(double heard, double expected);

// "440 Hz 0.00-2.00 s, ..." for failure messages.
std::string Describe(const std::vector<HeardTone>& tones);

}  // namespace e2e
