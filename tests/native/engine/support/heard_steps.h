// A track whose pitch says where in it the sound comes from (second k at 500 + 100 k Hz), and
// what a recording of it tells: the order in which its seconds were heard, how much of each
// second was heard, and so how many milliseconds were lost and how many heard twice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

// Makes the stepped track (an MP3 of `seconds` seconds) in `dir`; false when sox or lame failed.
bool MakeSteppedTrack(int seconds, const std::string& dir, const std::string& mp3Path);

struct HeardSteps {
  std::vector<double> secondsHeard;  // per second of the track: how long it was heard
  std::vector<int> order;            // the seconds in the order heard, each run once
  double lostMs = 0;                 // over the inner seconds (the first and last set aside)
  double repeatedMs = 0;             // likewise
  bool inOrder = true;               // no second heard after a later one
  std::string Describe() const;
};

// Raw signed 16-bit little-endian, interleaved, as the monitor recorder writes it. The first and
// last seconds are left out of the losses: the encoder's padding makes their length uncertain
// by some milliseconds, and the tests do their damage in the middle.
HeardSteps HearSteps(const std::vector<uint8_t>& raw, int rate, int channels, int seconds);

// What two recordings made side by side (two sinks' monitors) heard between them: a recorder of a
// sink's monitor follows the music when the server moves it (a default changed, a sink removed),
// so both may hold the same seconds, on clocks of their own. Each is to be in order with nothing
// twice; a second counts as heard for as long as the recording that heard most of it did.
HeardSteps HearStepsOnEither(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int rate,
                             int channels, int seconds);

}  // namespace enginetest
