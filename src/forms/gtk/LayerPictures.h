// The frames of a layer surface in buffers of its own (ShmSubsurface.h): a paint that draws one
// picture over the whole surface, as each frame of the twinkle does, is taken as that picture
// (PictureCanvas); each picture is cut to the outline once at the output's scale into shared
// memory, and what differs between two of them is found once, so that a twinkle is the attach of
// a ready buffer and the damage of the few lights that changed.
#pragma once

#include <gdk/gdk.h>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/Backend.h"
#include "forms/gtk/ShmSubsurface.h"
#include "forms/gtk/WindowSurface.h"

namespace forms::gtk {

// A canvas that takes one picture drawn exactly over the whole of a surface of the size given (a
// subsurface at the window's corner shows it), and notes anything else drawn (a second picture,
// one placed otherwise, a fill, text...) as a paint it cannot take.
class PictureCanvas : public Canvas {
 public:
  explicit PictureCanvas(Point size) : size_(size) {}

  struct Picture {
    std::span<const uint8_t> dib;  // the paint handler's, valid until its picture changes
    Rect dest;
  };
  // The picture, when that was all the paint drew.
  std::optional<Picture> OnePicture() const;

  void DrawDib(std::span<const uint8_t> dib, const Rect& dest) override;
  void FillRect(const Rect&, TColor) override { other_ = true; }
  void DrawText(const std::wstring&, const Rect&, const TFont&) override { other_ = true; }
  // Measuring needs a cairo context this canvas has not: the paint goes to GTK's frame instead.
  Point TextExtent(const std::wstring&, const TFont&) override;
  void DrawBevel(const Rect&, bool) override { other_ = true; }
  void DrawButton(const Rect&, const std::wstring&, const TFont&, bool) override { other_ = true; }
  void Polygon(const std::vector<Point>&, TColor, TColor) override { other_ = true; }
  void RoundRect(const Rect&, int, int, TColor, TColor) override { other_ = true; }

 private:
  Point size_;
  std::optional<Picture> picture_;
  bool other_ = false;
};

class LayerPictures {
 public:
  // A picture as a buffer, and the number that names it while it is kept.
  struct Frame {
    const ShmBuffer* buffer = nullptr;
    unsigned serial = 0;
  };
  // The picture drawn over `dest` at the scale given, cut to the outline (outlineId names it):
  // made the first time, and kept with the others of that scale and outline.  Those of another
  // scale or outline are let go.  Nothing for a damaged picture or where no buffer can be had.
  std::optional<Frame> For(GdkDisplay* display, const PictureCanvas::Picture& picture, int scale,
                           const Outline& outline, unsigned outlineId);
  // The buffer pixels that differ between a frame kept and another one (the whole buffer when
  // `from` is no longer kept), found on the first ask.
  std::span<const imaging::Rect> Changed(unsigned from, const Frame& to);

 private:
  struct Entry {
    std::string dib;  // the picture's bytes: a pointer or a hash could name another picture
    Rect dest;
    unsigned serial = 0;
    std::unique_ptr<ShmBuffer> buffer;
    std::map<unsigned, std::vector<imaging::Rect>> changedFrom;  // by the serial shown before
  };
  Entry* Find(unsigned serial);

  // The four frames of the twinkle, and room to spare; most recently shown first.
  static constexpr size_t kKept = 8;
  std::list<Entry> entries_;
  int scale_ = 0;
  unsigned outlineId_ = 0;
  unsigned serials_ = 0;
  std::vector<imaging::Rect> whole_;
};

}  // namespace forms::gtk
