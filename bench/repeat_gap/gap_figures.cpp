/*
 * Turns heard tones into gap lengths in seconds, reduces them to count, extremes, median and mean,
 * and formats those as fixed-width text.
 */
#include "gap_figures.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace bench {

std::vector<double> GapsOfFirstPlays(const std::vector<e2e::HeardTone>& tones, size_t count) {
  std::vector<double> gaps = e2e::GapsBetween(tones);
  // Gaps after the first `count` are dropped; a shorter list is returned as it is.
  if (gaps.size() > count) gaps.resize(count);
  return gaps;
}

GapFigures Summarise(const std::vector<double>& gaps) {
  GapFigures figures;
  figures.count = gaps.size();
  // No gaps leaves all figures at 0 and avoids front() on an empty vector.
  if (gaps.empty()) return figures;
  std::vector<double> sorted = gaps;
  std::sort(sorted.begin(), sorted.end());
  figures.min = sorted.front();
  figures.max = sorted.back();
  const size_t middle = sorted.size() / 2;
  // An even count averages the middle pair: 1, 2, 4, 9 gives 3.
  figures.median = sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  figures.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
  return figures;
}

std::string TableHeader() {
  char line[160];
  std::snprintf(line, sizeof line, "%-28s %5s %7s %7s %7s %7s", "gap (s)", "n", "min", "median",
                "mean", "max");
  return line;
}

// The column widths match TableHeader's, so change both together.
std::string TableLine(const std::string& what, const GapFigures& figures) {
  char line[160];
  std::snprintf(line, sizeof line, "%-28s %5zu %7.3f %7.3f %7.3f %7.3f", what.c_str(),
                figures.count, figures.min, figures.median, figures.mean, figures.max);
  return line;
}

}  // namespace bench
