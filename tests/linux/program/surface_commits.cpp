/*
 * Folds a client's message log into a per-surface list of commits. Each line is parsed on its own
 * into a request, and lines that don't parse are skipped. Attach and damage requests build up a
 * surface's pending state, which its next commit either records or drops, so the result depends on
 * reading the lines in log order.
 */
#include "surface_commits.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace linux_e2e {

namespace {

// The views point into the line that was parsed, so a request must not outlive that line or be
// kept across the next read.
struct Request {
  std::string_view interface;
  std::uint32_t object = 0;
  std::string_view name;
  std::vector<std::int64_t> numbers;  // the arguments that are plain numbers
  std::uint32_t firstObject = 0;      // the first argument that names an object ("wl_buffer@45")
};

std::optional<std::int64_t> Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number: "45" passes, while "1.5", "nil" and an empty text give
  // nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A request the client sent; nothing for an event, or a line that is no message.
std::optional<Request> RequestIn(std::string_view line) {
  const size_t stamped = line.find(']');
  if (line.empty() || line.front() != '[' || stamped == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(stamped + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest.substr(0, 3) != "-> ") return std::nullopt;
  rest.remove_prefix(3);
  const size_t at = rest.find('@'), open = rest.find('(');
  const size_t dot = rest.find('.', at == std::string_view::npos ? 0 : at);
  if (at == std::string_view::npos || dot == std::string_view::npos ||
      open == std::string_view::npos || open < dot || rest.back() != ')')
    return std::nullopt;
  Request r;
  r.interface = rest.substr(0, at);
  const std::optional<std::int64_t> object = Number(rest.substr(at + 1, dot - at - 1));
  if (!object) return std::nullopt;
  r.object = static_cast<std::uint32_t>(*object);
  r.name = rest.substr(dot + 1, open - dot - 1);
  std::string_view args = rest.substr(open + 1, rest.size() - open - 2);
  while (!args.empty()) {
    const size_t comma = args.find(',');
    const std::string_view arg = args.substr(0, comma);
    if (const std::optional<std::int64_t> n = Number(arg)) {
      // The attach above leaves numbers {0, 0} and firstObject 45.
      r.numbers.push_back(*n);
    } else if (const size_t objectAt = arg.rfind('@');
               objectAt != std::string_view::npos && r.firstObject == 0) {
      if (const std::optional<std::int64_t> id = Number(arg.substr(objectAt + 1)))
        r.firstObject = static_cast<std::uint32_t>(*id);
    }
    if (comma == std::string_view::npos) break;
    args.remove_prefix(comma + 1);
  }
  return r;
}

}  // namespace

std::map<std::uint32_t, std::vector<SurfaceCommit>> CommitsWithABuffer(
    const std::filesystem::path& trace, std::uintmax_t from) {
  std::map<std::uint32_t, std::vector<SurfaceCommit>> commits;
  std::map<std::uint32_t, SurfaceCommit> pending;  // what each surface's next commit brings
  int pools = 0;
  std::ifstream in(trace);
  // A trace that can't be opened yields no lines, hence an empty map.
  in.seekg(static_cast<std::streamoff>(from));
  for (std::string line; std::getline(in, line);) {
    const std::optional<Request> r = RequestIn(line);
    if (!r) continue;
    if (r->interface == "wl_shm" && r->name == "create_pool") {
      ++pools;
    } else if (r->interface == "wl_surface") {
      SurfaceCommit& next = pending[r->object];
      if (r->name == "attach") {
        // Attaching nil names no object, so this becomes 0 and the commit goes unrecorded.
        next.buffer = r->firstObject;
      } else if ((r->name == "damage" || r->name == "damage_buffer") && r->numbers.size() == 4) {
        // The arguments are x, y, width, height: damage(0, 0, 20, 10) adds 200, and overlapping
        // rectangles count twice.
        next.damagedPixels += r->numbers[2] * r->numbers[3];
      } else if (r->name == "commit") {
        if (next.buffer != 0) {
          // Counts pools across the whole client, but only those logged after the starting byte.
          next.poolsMadeBefore = pools;
          commits[r->object].push_back(next);
        }
        // Cleared even when nothing was recorded, so damage never carries over into a later
        // commit.
        next = SurfaceCommit{};
      }
    }
  }
  return commits;
}

}  // namespace linux_e2e
