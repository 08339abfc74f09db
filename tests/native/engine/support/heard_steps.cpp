#include "heard_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "media.h"

namespace enginetest {
namespace {

constexpr double kFirstPitch = 500, kPitchStep = 100;
// Short windows, so that a second's length is known to some milliseconds; a tone of 500 Hz
// still has five rising zero crossings in each, whose spacing gives its pitch.
constexpr int kWindowMs = 10;
constexpr int kLoud = 2000;

}  // namespace

bool MakeSteppedTrack(int seconds, const std::string& dir, const std::string& mp3Path) {
  std::string pieces;
  for (int k = 0; k < seconds; ++k) {
    const std::string piece = dir + "/step" + std::to_string(k) + ".wav";
    if (Run("sox -q -n -r 44100 -c 2 -b 16 '" + piece + "' synth 1 sine " +
            std::to_string(static_cast<int>(kFirstPitch + kPitchStep * k)) + " vol 0.5") != 0)
      return false;
    pieces += " '" + piece + "'";
  }
  return Run("sox -q" + pieces + " '" + dir + "/steps.wav'") == 0 &&
         Run("lame --quiet -b 192 '" + dir + "/steps.wav' '" + mp3Path + "' >/dev/null 2>&1") == 0;
}

HeardSteps HearSteps(const std::vector<uint8_t>& raw, int rate, int channels, int seconds) {
  const size_t frameBytes = 2 * static_cast<size_t>(channels);
  const size_t frames = raw.size() / frameBytes;
  const size_t window = static_cast<size_t>(rate) * kWindowMs / 1000;
  auto sample = [&](size_t frame) {
    int16_t s;
    std::memcpy(&s, &raw[frame * frameBytes], 2);
    return static_cast<double>(s);
  };
  // Each loud window: the second its pitch names, or none for one that holds an edge.
  struct Window {
    std::optional<int> second;
    double seconds = 0;
  };
  std::vector<Window> loud;
  for (size_t start = 0; start + window <= frames; start += window) {
    // The sound in the window, from its first loud sample to its last: a window that holds an
    // edge or a dropout counts for the sound in it, not for its whole length.
    size_t first = SIZE_MAX, last = 0;
    for (size_t f = start; f < start + window; ++f) {
      if (std::abs(sample(f)) <= kLoud) continue;
      if (first == SIZE_MAX) first = f;
      last = f;
    }
    if (first == SIZE_MAX) continue;
    // A tone is quiet for a few samples about each zero crossing: an edge that quiet is no edge.
    const size_t nearEdge = static_cast<size_t>(rate) / 1000;
    if (first - start < nearEdge) first = start;
    if (start + window - 1 - last < nearEdge) last = start + window - 1;
    std::vector<double> rising;  // where the signal goes up through zero, in frames
    for (size_t f = start + 1; f < start + window; ++f) {
      const double a = sample(f - 1), b = sample(f);
      if (a < 0 && b >= 0) rising.push_back(static_cast<double>(f - 1) + a / (a - b));
    }
    Window w;
    w.seconds = static_cast<double>(last - first + 1) / rate;
    if (rising.size() >= 3) {
      const double pitch =
          static_cast<double>(rising.size() - 1) * rate / (rising.back() - rising.front());
      const double k = std::round((pitch - kFirstPitch) / kPitchStep);
      if (k >= 0 && k < seconds && std::abs(pitch - (kFirstPitch + kPitchStep * k)) < 20)
        w.second = static_cast<int>(k);
    }
    loud.push_back(w);
  }

  HeardSteps heard;
  heard.secondsHeard.assign(static_cast<size_t>(seconds), 0);
  // A window without a pitch of its own (an edge) is shared by the seconds on either side.
  for (size_t i = 0; i < loud.size(); ++i) {
    if (loud[i].second) {
      heard.secondsHeard[static_cast<size_t>(*loud[i].second)] += loud[i].seconds;
      continue;
    }
    std::optional<int> before, after;
    for (size_t j = i; j-- > 0 && !before;) before = loud[j].second;
    for (size_t j = i + 1; j < loud.size() && !after; ++j) after = loud[j].second;
    if (before)
      heard.secondsHeard[static_cast<size_t>(*before)] += loud[i].seconds / (after ? 2 : 1);
    if (after)
      heard.secondsHeard[static_cast<size_t>(*after)] += loud[i].seconds / (before ? 2 : 1);
  }
  // The order: runs of three windows or more, so that a stray misread is not taken for a jump.
  for (size_t i = 0; i < loud.size();) {
    size_t j = i;
    while (j < loud.size() && loud[j].second == loud[i].second) ++j;
    if (loud[i].second && j - i >= 3 &&
        (heard.order.empty() || heard.order.back() != *loud[i].second)) {
      if (!heard.order.empty() && *loud[i].second < heard.order.back()) heard.inOrder = false;
      heard.order.push_back(*loud[i].second);
    }
    i = j;
  }
  for (int k = 1; k + 1 < seconds; ++k) {
    const double ms = heard.secondsHeard[static_cast<size_t>(k)] * 1000;
    if (ms < 1000) heard.lostMs += 1000 - ms;
    if (ms > 1000) heard.repeatedMs += ms - 1000;
  }
  return heard;
}

HeardSteps HearStepsOnEither(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int rate,
                             int channels, int seconds) {
  const HeardSteps first = HearSteps(a, rate, channels, seconds);
  const HeardSteps second = HearSteps(b, rate, channels, seconds);
  HeardSteps heard;
  heard.inOrder = first.inOrder && second.inOrder;
  heard.order = first.order;
  heard.order.push_back(-1);  // between the two recordings
  heard.order.insert(heard.order.end(), second.order.begin(), second.order.end());
  for (int k = 0; k < seconds; ++k) {
    const size_t i = static_cast<size_t>(k);
    heard.secondsHeard.push_back(std::max(first.secondsHeard[i], second.secondsHeard[i]));
    if (k == 0 || k + 1 == seconds) continue;
    heard.lostMs += std::max(0.0, 1000 - heard.secondsHeard[i] * 1000);
  }
  heard.repeatedMs = std::max(first.repeatedMs, second.repeatedMs);
  return heard;
}

std::string HeardSteps::Describe() const {
  std::string text = "order";
  for (int k : order) text += " " + std::to_string(k);
  text += "; ms heard of each second:";
  for (double s : secondsHeard)
    text += " " + std::to_string(static_cast<int>(std::lround(s * 1000)));
  text += "; lost " + std::to_string(static_cast<int>(std::lround(lostMs))) + " ms, twice " +
          std::to_string(static_cast<int>(std::lround(repeatedMs))) + " ms";
  return text;
}

}  // namespace enginetest
