// Counts track changes in what reaches the sink, as it arrives.  The soak's playlist alternates
// two pitches (even entries low, odd entries high), so every change of entry is a change of
// pitch whether or not silence lies between the two; a repeated or stuck entry is not counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace soak {

enum class Pitch { kSilence, kLow, kHigh };

class TrackCounter {
 public:
  // Samples are interleaved stereo 16-bit at `rate`; only the left channel is read.
  // `boundaryHertz` lies between the two pitches.
  TrackCounter(int rate, double boundaryHertz);

  void Feed(std::span<const std::int16_t> interleavedStereo);

  // Entries heard so far (the first one counts as 1) and changes between them.
  std::size_t EntriesHeard() const { return entries_; }
  std::size_t Changes() const { return entries_ > 0 ? entries_ - 1 : 0; }
  // Seconds of sound fed so far.
  double Seconds() const { return static_cast<double>(frames_) / rate_; }

 private:
  void CloseWindow();

  int rate_;
  double boundaryHertz_;
  std::size_t windowFrames_;
  std::size_t frames_ = 0;

  // The window being filled.
  std::size_t inWindow_ = 0;
  int peak_ = 0;
  int crossings_ = 0;
  bool above_ = false;

  // A pitch counts only after this many windows in a row, so windows that straddle a tone's
  // edge (fewer crossings, or a mix of two tones) never start an entry of their own.
  static constexpr int kConfirmWindows = 3;
  Pitch candidate_ = Pitch::kSilence;
  int candidateRun_ = 0;
  Pitch current_ = Pitch::kSilence;
  std::size_t entries_ = 0;
};

}  // namespace soak
