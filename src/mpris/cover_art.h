// The cover a desktop's media box shows for a track, as mpris:artUrl: the picture embedded in
// the file's tag, written to a file of the program's own, else an image beside the file.
#pragma once

#include <cstddef>
#include <string>

namespace mpris {

// A picture larger than this is taken for a broken or hostile tag, not for a cover.
inline constexpr size_t kMaxCoverBytes = 16 * 1024 * 1024;

// The file extension of the image these bytes begin (".jpg", ".png", ".gif", ".webp"), or
// nullptr when they begin none.
const char* ImageExtension(const std::string& bytes);

// An image beside the track: cover, folder, front or album with .jpg, .jpeg or .png, in any
// letter case and in that order; only a regular file of a reasonable size whose bytes begin an
// image. "" for none.
std::string CoverBeside(const std::string& trackPath);

// The cover of the track that plays. The embedded picture is written once per track, into a new
// file of mode 0600 with a random name that no one else can have taken before (created
// exclusively) in $XDG_RUNTIME_DIR, the user's own folder; it is removed when the next track
// comes and when the cover goes.
class CoverArt {
 public:
  CoverArt() = default;
  ~CoverArt();  // removes the written file
  CoverArt(const CoverArt&) = delete;
  CoverArt& operator=(const CoverArt&) = delete;

  // The file:// address of the cover of a new track: `embedded` (the tag's picture, "" for
  // none) when it is an image of a reasonable size, else an image beside trackPath; "" for
  // none. The previous track's written file is removed first.
  std::string ForTrack(const std::string& trackPath, const std::string& embedded);
  // No track: the written file is removed.
  void Forget();

 private:
  std::string Write(const std::string& picture, const char* extension);
  std::string written_;  // the file written for the current track, "" for none
};

}  // namespace mpris
