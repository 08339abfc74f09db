// What a Wayland client committed to its surfaces, read from its protocol trace (libwayland's
// WAYLAND_DEBUG=client, one message a line, e.g.
//   [1170949.926]  -> wl_surface@30.attach(wl_buffer@45, 0, 0)
// for a request it sent): for each commit that came with a buffer, which buffer, how much of the
// surface it said had changed, and how much shared memory the client had made by then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace linux_e2e {

struct SurfaceCommit {
  std::uint32_t buffer = 0;        // the wl_buffer's object id
  std::int64_t damagedPixels = 0;  // the damage's rectangles, summed (buffer or surface pixels)
  int poolsMadeBefore = 0;         // wl_shm pools the client had made before this commit
};

// By surface (its object id), in order; a trace from its byte `from` on (a log that earlier runs
// wrote to first).
std::map<std::uint32_t, std::vector<SurfaceCommit>> CommitsWithABuffer(
    const std::filesystem::path& trace, std::uintmax_t from = 0);

}  // namespace linux_e2e
