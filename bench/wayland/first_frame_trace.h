// Reads a Wayland client's protocol trace (libwayland's WAYLAND_DEBUG=client, one message a line)
// for the tree's first frame on the screen: the tree is the layer surface anchored to the
// bottom-right corner; its first frame is the first commit of that surface with a buffer
// attached, and the frame is on the screen when the compositor answers that commit's frame
// callback, which it does after the output frame that shows the surface has been drawn.
//
// A line looks like
//   [1170949.926]  -> wl_surface@30.commit()                    a request the client sent
//   [1170953.594] wl_callback@37.done(11453466)                 an event it received
// where the stamp is the client's CLOCK_REALTIME in microseconds, truncated to 32 bits and
// printed as milliseconds, and done's argument the compositor's clock (CLOCK_MONOTONIC for
// wlroots) in milliseconds, truncated to 32 bits.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace bench {

class FirstFrameTrace {
 public:
  // One line of the trace, without its newline.  Lines that are not protocol messages (the
  // program's own output on the same stream) are passed over.
  void Line(std::string_view line);

  // The trace's stamp of the first commit of the tree's surface with a buffer (microseconds,
  // 32 bits, as printed), once it has been read.
  std::optional<std::uint32_t> CommittedUs() const { return committedUs_; }
  // The compositor's time of the output frame that first showed that buffer (done's argument).
  std::optional<std::uint32_t> ShownMs() const { return shownMs_; }
  // How many commits of the tree's surface with a buffer have been read: a screenshot taken
  // while this is still 1 shows the first frame.
  int FramesCommitted() const { return framesCommitted_; }

 private:
  std::map<std::uint32_t, std::uint32_t> surfaceOfLayer_;  // layer surface -> its wl_surface
  std::uint32_t tree_ = 0;                                 // the tree's wl_surface, once known
  bool bufferAttached_ = false;                    // the surface's buffer as of its next commit
  std::vector<std::uint32_t> requestedCallbacks_;  // frame callbacks for the next commit
  std::set<std::uint32_t> committedCallbacks_;     // those of commits with a buffer
  int framesCommitted_ = 0;
  std::optional<std::uint32_t> committedUs_;
  std::optional<std::uint32_t> shownMs_;
};

}  // namespace bench
