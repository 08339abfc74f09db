// One real window: the WindowPeer of a form, with the window procedure that turns the system's
// messages into the listener's events.
#pragma once

#include <memory>
#include <vector>

#include "forms/Backend.h"
#include "forms/win32/DisplayScale.h"
#include "forms/win32/GdiHandles.h"
#include "forms/win32/PointerReturnWatch.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

class Win32WindowPeer : public WindowPeer {
 public:
  // Creates the window (hidden).  Throws std::runtime_error when the system refuses it.  Every
  // position and size it is given or gives back is in the program's pixels, `scale` device
  // pixels each.
  Win32WindowPeer(const WindowParams& params, WindowListener& listener, DisplayScale& scale);
  ~Win32WindowPeer() override;
  Win32WindowPeer(const Win32WindowPeer&) = delete;
  Win32WindowPeer& operator=(const Win32WindowPeer&) = delete;

  void SetCaption(const std::wstring& text) override;
  std::wstring Caption() const override;
  void SetBounds(const Rect& r) override;
  Rect Bounds() const override;
  Point ClientSize() const override;
  void SetClientSize(int width, int height) override;
  void Show(bool activate) override;
  void Hide() override;
  bool IsVisible() const override;
  bool IsActive() const override;
  void SetRegionData(std::span<const uint8_t> blob) override;
  void SetTopMost(bool topMost) override;
  void MoveNoActivate(Point topLeft) override;
  void Invalidate() override;
  void Update() override;
  void SetCursorArrow() override;
  std::optional<Point> TrackLeftButtonDrag(const std::function<void(Point)>& onMove) override;
  void TrackMouseLeave() override;
  uintptr_t Handle() const override { return reinterpret_cast<uintptr_t>(hwnd_); }

  HWND Hwnd() const { return hwnd_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // hwnd is passed along because a listener may destroy this object (closing its form): after
  // calling the listener, a handler touches only its arguments.
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  void OnPaintMessage();
  Rect Covering(const RECT& client) const;
  void OnMouseButton(UINT message, WPARAM wParam, LPARAM lParam);
  void OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  void OnMouseLeaveMessage();
  void OnPointerWatchTick();
  void OnKey(WPARAM virtualKey);
  // A display of another scale (WM_DPICHANGED): the same window in the program's pixels, drawn
  // at the new scale, where the system suggests.
  void OnDpiChanged(unsigned dpi, const RECT& suggested);
  void ApplyRegion();
  Point ClientPointOf(LPARAM lParam) const;
  Point ScreenPointOf(LPARAM lParam) const;

  WindowParams params_;
  WindowListener& listener_;
  DisplayScale& scale_;
  std::vector<uint8_t> region_;  // the outline last given, to enlarge again at a new scale
  HWND hwnd_ = nullptr;
  bool detached_ = false;            // set while being destroyed: no more events to the listener
  PointerReturnWatch pointerWatch_;  // from the pointer leaving until it is back
  // Cleared by the destructor, so that a nested loop running on this window's behalf (the drag)
  // can tell that its window went away under it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The window of a form's peer (every peer of this backend is a Win32WindowPeer); none for none.
inline HWND HwndOf(WindowPeer* peer) {
  return peer ? reinterpret_cast<HWND>(peer->Handle()) : nullptr;
}

}  // namespace forms::win32
