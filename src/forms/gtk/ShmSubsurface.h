// Buffers of the program's own on a Wayland compositor, and a subsurface of a window to show them
// on, past GTK's frame.  GTK 3 draws each frame of a window into a new shared-memory buffer and
// damages all of it; a picture put into shared memory once here (wl_shm) is shown again with an
// attach, the damage of what changed, and a commit.  libwayland-client directly, on GDK's
// connection.  The objects' events go to GDK's queue, which dispatches them; none has a listener,
// since a buffer here is never written again once shown, so its release is nothing to wait for.
#pragma once

#include <cairo.h>
#include <gdk/gdk.h>

#include <cstddef>
#include <memory>
#include <span>

#include "forms/gtk/GtkHandles.h"
#include "imaging/ChangedArea.h"

namespace forms::gtk {

class ShmBuffer {
 public:
  // A picture of width by height device pixels in shared memory, transparent, in cairo's ARGB32
  // (premultiplied, which the compositor's ARGB8888 is); null where the display is no Wayland
  // compositor's, offers no wl_shm, or the memory cannot be had.
  static std::unique_ptr<ShmBuffer> Make(GdkDisplay* display, int width, int height);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  // To draw the picture before it is first shown; the compositor reads it from then on.
  cairo_surface_t* Surface() const { return surface_.get(); }
  imaging::PixelRows Pixels() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  wl_buffer* Buffer() const { return buffer_.get(); }

 private:
  ShmBuffer(void* memory, size_t size, int width, int height, int stride);

  void* memory_;  // mapped for the program's own drawing and reading, unmapped with it
  size_t size_;
  int width_, height_, stride_;
  UniqueWlBuffer buffer_;
  UniqueSurface surface_;  // cairo's view of the memory
};

// A subsurface over a GDK window's Wayland surface, at its top-left corner and above it, that
// takes no input (the pointer goes to the window, whose input region stays its own), showing one
// buffer at a time.  Desynchronized: a buffer shows with the subsurface's own commit, without a
// frame of the window.  Made while the window is mapped; the window's surface goes when it is
// unmapped, and this must go with it.
class Subsurface {
 public:
  // Null where the window has no Wayland surface (not mapped, or not on Wayland) or the compositor
  // no wl_subcompositor.  Shows nothing until the window's next commit, which maps it.
  static std::unique_ptr<Subsurface> Make(GdkWindow* window);
  ~Subsurface();
  Subsurface(const Subsurface&) = delete;
  Subsurface& operator=(const Subsurface&) = delete;

  // Shows the buffer at the scale given (buffer pixels to each logical one), taking again only
  // the rectangles given (the buffer's pixels) of what showed before.
  void Show(const ShmBuffer& buffer, int scale, std::span<const imaging::Rect> changed);
  // Shows nothing from the window's next commit on: together with what GDK's next frame of the
  // window draws, so that neither shows without the other.
  void HideWithTheWindowsNextFrame();

 private:
  Subsurface(wl_display* display, UniqueWlSurface surface, UniqueWlSubsurface role,
             bool damagesBuffer);

  wl_display* display_;
  UniqueWlSurface surface_;
  UniqueWlSubsurface role_;
  bool damagesBuffer_;  // the compositor takes damage in buffer pixels (wl_surface version 4)
  int scale_ = 1;
  bool synchronized_ = false;  // until its cached state has gone with a commit of the window
};

}  // namespace forms::gtk
