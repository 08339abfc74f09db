#include "forms/gtk/LayerPictures.h"

#include <string_view>
#include <utility>

#include "forms/gtk/CutPicture.h"
#include "forms/gtk/PackedDib.h"

namespace forms::gtk {

namespace {

// The damage of a twinkle in at most this many rectangles.  Each is a request, which costs the
// program some 2,400 instructions in libwayland-client and malloc (callgrind, this machine): the
// 26 rectangles of one light each cost three times the rest of a twinkle, and eight boxes of a few
// lights add some 1,000 to 1,300 pixels for the compositor to take again (a tenth of the tree,
// bench/wayland/README.md).
constexpr size_t kMostRectangles = 8;

}  // namespace

std::optional<PictureCanvas::Picture> PictureCanvas::OnePicture() const {
  if (other_) return std::nullopt;
  return picture_;
}

void PictureCanvas::DrawDib(std::span<const uint8_t> dib, const Rect& dest) {
  if (picture_ || dest != Rect{0, 0, size_.x, size_.y} || dest.Width() <= 0 || dest.Height() <= 0) {
    other_ = true;
    return;
  }
  picture_ = Picture{dib, dest};
}

Point PictureCanvas::TextExtent(const std::wstring&, const TFont&) {
  other_ = true;
  return Point{};
}

std::optional<LayerPictures::Frame> LayerPictures::For(GdkDisplay* display,
                                                       const PictureCanvas::Picture& picture,
                                                       int scale, const Outline& outline,
                                                       unsigned outlineId) {
  if (scale != scale_ || outlineId != outlineId_) {
    entries_.clear();
    scale_ = scale;
    outlineId_ = outlineId;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(picture.dib.data()),
                               picture.dib.size());
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->dest == picture.dest && it->dib == bytes) {
      entries_.splice(entries_.begin(), entries_, it);
      return Frame{it->buffer.get(), it->serial};
    }
  }
  cairo_surface_t* image = SurfaceForDib(picture.dib);
  if (!image) return std::nullopt;
  std::unique_ptr<ShmBuffer> buffer =
      ShmBuffer::Make(display, picture.dest.Width() * scale, picture.dest.Height() * scale);
  if (!buffer) return std::nullopt;
  cairo_surface_set_device_scale(buffer->Surface(), scale, scale);
  DrawCutToOutline(buffer->Surface(), image, picture.dest, outline);
  entries_.push_front(Entry{std::string(bytes), picture.dest, ++serials_, std::move(buffer), {}});
  if (entries_.size() > kKept) entries_.pop_back();
  return Frame{entries_.front().buffer.get(), entries_.front().serial};
}

LayerPictures::Entry* LayerPictures::Find(unsigned serial) {
  for (Entry& entry : entries_)
    if (entry.serial == serial) return &entry;
  return nullptr;
}

std::span<const imaging::Rect> LayerPictures::Changed(unsigned from, const Frame& to) {
  Entry* after = Find(to.serial);
  Entry* before = Find(from);
  if (!after) return {};
  if (!before || before->buffer->Width() != after->buffer->Width() ||
      before->buffer->Height() != after->buffer->Height()) {
    whole_ = {imaging::Rect{0, 0, after->buffer->Width(), after->buffer->Height()}};
    return whole_;
  }
  auto [kept, made] = after->changedFrom.try_emplace(from);
  if (made)
    kept->second = imaging::AtMost(
        imaging::ChangedArea(before->buffer->Pixels(), after->buffer->Pixels()), kMostRectangles);
  return kept->second;
}

}  // namespace forms::gtk
