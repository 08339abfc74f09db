// What the tests of the real backend share: skipping without a display, pumping messages until a
// condition holds (never a fixed sleep), finding the thread's own windows, a listener that records
// what it hears, and region blobs made from rectangles.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/Text.h"
#include "forms/win32/GdiHandles.h"
#include "forms/win32/Win32Api.h"
#include "forms/win32/Win32Backend.h"

namespace forms::win32::test {

// Generous: Wine on a loaded machine can be slow, and a condition that holds returns at once.
constexpr DWORD kDeadlineMs = 10000;

bool HasDisplay();

// Dispatches this thread's messages until condition() holds; false when the deadline passed.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = kDeadlineMs);

// A top-level window of this thread of the class (and with the caption, unless empty).
HWND FindThreadWindow(const wchar_t* className, const std::wstring& caption = L"");
std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className);
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);

// A folder of its own under the temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::wstring& Path() const { return path_; }
  std::wstring File(const std::wstring& name, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const;
  std::wstring Folder(const std::wstring& name) const;

 private:
  std::wstring path_;
};

std::vector<uint8_t> RegionBlobOf(const std::vector<RECT>& rects);
std::vector<RECT> RegionRects(HRGN region);

// Records each event as one line, e.g. "down L shift 5,6 @105,106".
class RecordingListener : public WindowListener {
 public:
  std::vector<std::string> events;
  std::function<void(Canvas&)> paint;
  std::function<void()> onClose;
  int paints = 0;

  void OnPaint(Canvas& canvas) override;
  void OnMouseDown(TMouseButton, TShiftState, Point client, Point screen) override;
  void OnMouseMove(TShiftState, Point client, Point screen) override;
  void OnMouseUp(TMouseButton, TShiftState, Point client, Point screen) override;
  void OnDoubleClick(TMouseButton, Point client, Point screen) override;
  void OnMouseLeave() override { events.push_back("leave"); }
  void OnKeyDown(int virtualKey, TShiftState) override;
  void OnCloseRequest() override;
  void OnActivate(bool active) override { events.push_back(active ? "active" : "inactive"); }
};

// Every test here needs a real window system: without a display it is skipped, with one it gets
// a fresh backend and an application window that owns the test's windows.
class RealWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<WindowPeer> MakeWindow(WindowKind kind, const Rect& bounds,
                                         WindowListener& listener, bool doubleClicks = false);
  static HWND Hwnd(const WindowPeer& peer) { return reinterpret_cast<HWND>(peer.Handle()); }

  std::optional<Win32Backend> backend;
  RecordingListener appListener;
  std::unique_ptr<WindowPeer> app;
};

}  // namespace forms::win32::test
