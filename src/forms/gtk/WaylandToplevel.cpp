/*
 * Passes the peer's placing, stacking and repaint requests to GTK, and keeps a dialog's last
 * measured frame, which Configured stores and Frame returns.
 */
#include "forms/gtk/WaylandToplevel.h"

#include <cmath>

namespace forms::gtk {

Point WaylandToplevel::Place(Point topLeft, Point, std::optional<Point>) {
  gtk_window_move(window_, topLeft.x, topLeft.y);
  return topLeft;
}

void WaylandToplevel::BeforeShow(Point topLeft) {
  gtk_window_move(window_, topLeft.x, topLeft.y);
}

void WaylandToplevel::SetTopMost(bool topMost) {
  gtk_window_set_keep_above(window_, topMost ? TRUE : FALSE);
}

void WaylandToplevel::Invalidate() {
  gtk_widget_queue_draw(GTK_WIDGET(window_));
}

void WaylandToplevel::Update() {
  PaintQueuedDrawingNow(window_);
}

Point WaylandToplevel::ScreenPoint(Point place, double x, double y, double, double) const {
  // Floored, since a cast rounds towards zero: with place.x 100, an x of -0.5 gives 99, not 100.
  return Point{place.x + static_cast<int>(std::floor(x)), place.y + static_cast<int>(std::floor(y))};
}

FrameInsets WaylandToplevel::Frame() const {
  return kind_ == WindowKind::Dialog ? knownInsets_ : FrameInsets{};
}

void WaylandToplevel::Configured() {
  if (kind_ != WindowKind::Dialog) return;
  // A failed measurement keeps the earlier insets.
  if (std::optional<FrameInsets> frame = FrameInsetsNow(GTK_WIDGET(window_))) knownInsets_ = *frame;
}

uintptr_t WaylandToplevel::Handle() const {
  // Zero until the widget is realized, as it has no GdkWindow before.
  return reinterpret_cast<uintptr_t>(gtk_widget_get_window(GTK_WIDGET(window_)));  // no X window
}

}  // namespace forms::gtk
