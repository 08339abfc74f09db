// The gaps a listener hears between plays, gathered from a recording of the null sink's monitor
// and summed up as one line of the benchmark's table.
#pragma once

#include <string>
#include <vector>

#include "harness/heard_tones.h"

namespace bench {

struct GapFigures {
  size_t count = 0;
  double min = 0, median = 0, mean = 0, max = 0;
};

// The silences between the first `count` + 1 tones heard.
std::vector<double> GapsOfFirstPlays(const std::vector<e2e::HeardTone>& tones, size_t count);
GapFigures Summarise(const std::vector<double>& gaps);
// "Play File repeat, native   20  0.943  0.948  0.947  0.958"
std::string TableLine(const std::string& what, const GapFigures& figures);
std::string TableHeader();

}  // namespace bench
