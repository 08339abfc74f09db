// A window of the sim backend: its state as a test reads it, and the input a test gives it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/Backend.h"

namespace forms::sim {

class SimBackend;

// A window as the sim shows it.  Tests read its state and deliver input to it.
class SimWindowPeer : public WindowPeer {
 public:
  SimWindowPeer(SimBackend& sim, const WindowParams& params, WindowListener& listener,
                uintptr_t id);
  ~SimWindowPeer() override;

  // WindowPeer
  void SetCaption(const std::wstring& text) override;
  std::wstring Caption() const override { return caption; }
  void SetBounds(const Rect& r) override;
  Rect Bounds() const override { return bounds; }
  Point ClientSize() const override;
  void SetClientSize(int width, int height) override;
  void Show(bool activate) override;
  void Hide() override;
  bool IsVisible() const override { return visible; }
  bool IsActive() const override;
  void SetRegionData(std::span<const uint8_t> blob) override;
  void SetTopMost(bool on) override;
  void MoveNoActivate(Point topLeft) override;
  void Invalidate() override { ++invalidations; }
  void Update() override {}
  std::optional<Point> TrackLeftButtonDrag(const std::function<void(Point)>& onMove) override;
  void TrackMouseLeave() override { trackingLeave = true; }
  uintptr_t Handle() const override { return id; }

  // Input as a user gives it (client coordinates).
  void MouseDown(TMouseButton b, Point client, TShiftState s = {});
  void MouseMove(Point client, TShiftState s = {});
  void MouseUp(TMouseButton b, Point client, TShiftState s = {});
  void Click(TMouseButton b, Point client);
  void DoubleClick(Point client);  // press, release, double-click message, release
  void MouseLeave();
  void KeyDown(int virtualKey, TShiftState s = {});
  void CloseRequest();
  // Paints the window into a recording canvas and returns what was drawn, one line per call.
  std::vector<std::string> PaintLog();

  Point ScreenPoint(Point client) const { return {bounds.left + client.x, bounds.top + client.y}; }

  SimBackend& sim;
  WindowParams params;
  WindowListener& listener;
  uintptr_t id;
  std::wstring caption;
  Rect bounds;
  bool visible = false;
  bool topMost = false;
  std::vector<uint8_t> region;  // the last blob applied; empty: none
  int regionApplications = 0;
  int invalidations = 0;
  bool trackingLeave = false;
};

}  // namespace forms::sim
