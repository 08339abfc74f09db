#include "forms/win32/Win32WindowPeer.h"

#include <stdexcept>

#include "forms/ExceptionShield.h"
#include "forms/win32/Colors.h"
#include "forms/win32/GdiCanvas.h"
#include "forms/win32/WindowClasses.h"
#include "forms/win32/WindowRegion.h"

namespace forms::win32 {

namespace {

struct WindowStyle {
  DWORD style;
  DWORD exStyle;
};

WindowStyle StyleFor(WindowKind kind) {
  switch (kind) {
    case WindowKind::Application:
      // The classic hidden application window: a captioned popup of size 0x0 whose only visible
      // trace is the taskbar button it carries while shown.
      return {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS, 0};
    case WindowKind::Ornament:
      return {WS_POPUP | WS_CLIPSIBLINGS, 0};
    case WindowKind::Dialog:
      // WS_CAPTION is WS_BORDER | WS_DLGFRAME: a fixed single border; no WS_SYSMENU, so no
      // caption buttons.
      return {WS_POPUP | WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_CLIPSIBLINGS, 0};
    case WindowKind::Hint:
      return {WS_POPUP | WS_CLIPSIBLINGS, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE};
  }
  return {WS_POPUP, 0};
}

TShiftState ShiftFromKeyboard() {
  return TShiftState{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                     GetKeyState(VK_MENU) < 0};
}

TShiftState ShiftFromMouse(WPARAM keys) {
  return TShiftState{(keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0};
}

enum class ButtonEvent { Down, Up, DoubleClick };

struct ButtonMessage {
  TMouseButton button;
  ButtonEvent event;
};

ButtonMessage DecodeButton(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return {TMouseButton::mbLeft, ButtonEvent::Down};
    case WM_LBUTTONUP:
      return {TMouseButton::mbLeft, ButtonEvent::Up};
    case WM_LBUTTONDBLCLK:
      return {TMouseButton::mbLeft, ButtonEvent::DoubleClick};
    case WM_RBUTTONDOWN:
      return {TMouseButton::mbRight, ButtonEvent::Down};
    case WM_RBUTTONUP:
      return {TMouseButton::mbRight, ButtonEvent::Up};
    case WM_RBUTTONDBLCLK:
      return {TMouseButton::mbRight, ButtonEvent::DoubleClick};
    case WM_MBUTTONDOWN:
      return {TMouseButton::mbMiddle, ButtonEvent::Down};
    case WM_MBUTTONUP:
      return {TMouseButton::mbMiddle, ButtonEvent::Up};
    case WM_MBUTTONDBLCLK:
    default:
      return {TMouseButton::mbMiddle, ButtonEvent::DoubleClick};
  }
}

// Holds the mouse capture for a window for as long as it lives.
class CaptureScope {
 public:
  explicit CaptureScope(HWND window) : window_(window) { SetCapture(window); }
  ~CaptureScope() {
    if (GetCapture() == window_) ReleaseCapture();
  }
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;

 private:
  HWND window_;
};

}  // namespace

Win32WindowPeer::Win32WindowPeer(const WindowParams& params, WindowListener& listener,
                                 DisplayScale& scale)
    : params_(params), listener_(listener), scale_(scale) {
  const WindowStyle style = StyleFor(params.kind);
  Rect bounds = scale_.ToDevice(params.bounds);
  if (params.kind == WindowKind::Dialog && params.clientWidth > 0 && params.clientHeight > 0) {
    // The client area at the scale, the frame as the system draws it.
    RECT wanted{0, 0, scale_.ToDevice(params.clientWidth), scale_.ToDevice(params.clientHeight)};
    AdjustWindowRectEx(&wanted, style.style, FALSE, style.exStyle);
    bounds = Rect::FromSize(bounds.left, bounds.top, wanted.right - wanted.left,
                            wanted.bottom - wanted.top);
  }
  HWND owner = nullptr;
  if (params.kind != WindowKind::Application && params.owner)
    owner = reinterpret_cast<HWND>(params.owner->Handle());

  const wchar_t* windowClass =
      WindowClassFor(params.kind, params.doubleClicks, params.iconResource, &WindowProc);
  // WM_NCCREATE stores this object with the window and sets hwnd_.
  CreateWindowExW(style.exStyle, windowClass, params.caption.c_str(), style.style, bounds.left,
                  bounds.top, bounds.Width(), bounds.Height(), owner, nullptr,
                  GetModuleHandleW(nullptr), this);
  if (!hwnd_) throw std::runtime_error("Cannot create window");
}

Win32WindowPeer::~Win32WindowPeer() {
  *alive_ = false;
  detached_ = true;
  if (hwnd_) DestroyWindow(hwnd_);
}

void Win32WindowPeer::SetCaption(const std::wstring& text) {
  SetWindowTextW(hwnd_, text.c_str());
}

std::wstring Win32WindowPeer::Caption() const {
  const int length = GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd_, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

void Win32WindowPeer::SetBounds(const Rect& r) {
  // A frame the system draws at the display's scale need not be a whole number of the program's
  // pixels: a size given back as it was read keeps the device size it stands for.
  RECT now{};
  GetWindowRect(hwnd_, &now);
  const int nowWidth = now.right - now.left, nowHeight = now.bottom - now.top;
  const int width = r.Width() == scale_.ToProgram(nowWidth) ? nowWidth : scale_.ToDevice(r.Width());
  const int height =
      r.Height() == scale_.ToProgram(nowHeight) ? nowHeight : scale_.ToDevice(r.Height());
  const Point topLeft = scale_.ToDevice(Point{r.left, r.top});
  SetWindowPos(hwnd_, nullptr, topLeft.x, topLeft.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect Win32WindowPeer::Bounds() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return scale_.ToProgram(FromRECT(r));
}

Point Win32WindowPeer::ClientSize() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  return scale_.ToProgram(Point{r.right - r.left, r.bottom - r.top});
}

void Win32WindowPeer::SetClientSize(int width, int height) {
  RECT wanted{0, 0, scale_.ToDevice(width), scale_.ToDevice(height)};
  AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
  SetWindowPos(hwnd_, nullptr, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32WindowPeer::Show(bool activate) {
  // A tool window (a hint) must never take the activation from the window under the pointer.
  const bool activates = activate && params_.kind != WindowKind::Hint;
  ShowWindow(hwnd_, activates ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
  // SW_SHOWNORMAL on a window that is already visible may change nothing (Wine returns early),
  // yet showing a form again should bring it to the user: activate it explicitly.
  if (activates && GetActiveWindow() != hwnd_) SetActiveWindow(hwnd_);
}

void Win32WindowPeer::Hide() {
  pointerWatch_.Stop();
  ShowWindow(hwnd_, SW_HIDE);
}

bool Win32WindowPeer::IsVisible() const {
  return IsWindowVisible(hwnd_) != FALSE;
}

bool Win32WindowPeer::IsActive() const {
  return GetActiveWindow() == hwnd_;
}

void Win32WindowPeer::SetRegionData(std::span<const uint8_t> blob) {
  region_.assign(blob.begin(), blob.end());
  ApplyRegion();
}

void Win32WindowPeer::ApplyRegion() {
  if (region_.empty()) return;
  UniqueRegion region = RegionFromBlob(region_, scale_.Factor());
  if (!region) return;
  // On success the window owns the region and frees it with itself.
  if (SetWindowRgn(hwnd_, region.Get(), TRUE)) region.Release();
}

void Win32WindowPeer::SetTopMost(bool topMost) {
  constexpr UINT kKeepPlaceAndFocus = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(hwnd_, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlaceAndFocus);
  if (topMost || !(GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST)) return;
  // Under Wine an owned window cannot leave the band while its owner is the highest ordinary
  // window (it is kept "just above its owner", which counts as inside the band).  The owner of
  // our forms is the hidden application window, whose place in the z-order shows nowhere: put it
  // beneath everything and ask again.
  HWND owner = GetWindow(hwnd_, GW_OWNER);
  if (!owner) return;
  SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, kKeepPlaceAndFocus);
  SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlaceAndFocus);
}

void Win32WindowPeer::MoveNoActivate(Point topLeft) {
  const Point device = scale_.ToDevice(topLeft);
  SetWindowPos(hwnd_, nullptr, device.x, device.y, 0, 0,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
}

void Win32WindowPeer::Invalidate() {
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void Win32WindowPeer::Update() {
  UpdateWindow(hwnd_);
}

void Win32WindowPeer::SetCursorArrow() {
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

std::optional<Point> Win32WindowPeer::TrackLeftButtonDrag(
    const std::function<void(Point)>& onMove) {
  const HWND window = hwnd_;
  const std::shared_ptr<bool> alive = alive_;
  CaptureScope capture(window);
  MSG msg;
  while (*alive && GetCapture() == window) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT belongs to the outer loop: leave it there for it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return std::nullopt;
    }
    if (got == -1) return std::nullopt;
    if (msg.hwnd == window && msg.message == WM_MOUSEMOVE) {
      onMove(ScreenPointOf(msg.lParam));
      continue;
    }
    if (msg.hwnd == window && msg.message == WM_LBUTTONUP) {
      const Point release = ScreenPointOf(msg.lParam);
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      return release;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return std::nullopt;
}

void Win32WindowPeer::TrackMouseLeave() {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd_;
  TrackMouseEvent(&track);
}

Point Win32WindowPeer::ClientPointOf(LPARAM lParam) const {
  return scale_.ToProgram(Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

Point Win32WindowPeer::ScreenPointOf(LPARAM lParam) const {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(hwnd_, &p);
  return scale_.ToProgram(Point{p.x, p.y});
}

void Win32WindowPeer::OnDpiChanged(unsigned dpi, const RECT& suggested) {
  const Point client = ClientSize();  // in the program's pixels, at the scale it had
  if (!scale_.SetDpi(dpi)) return;
  RECT wanted{0, 0, scale_.ToDevice(client.x), scale_.ToDevice(client.y)};
  AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, wanted.right - wanted.left,
               wanted.bottom - wanted.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyRegion();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CALLBACK Win32WindowPeer::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<Win32WindowPeer*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32WindowPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  if (!self || self->detached_) return DefWindowProcW(hwnd, message, wParam, lParam);
  try {
    return self->HandleMessage(hwnd, message, wParam, lParam);
  } catch (const std::exception& e) {
    ReportEscapedException(e);
  } catch (...) {
    ReportEscapedException(std::runtime_error("Unknown error"));
  }
  return 0;
}

LRESULT Win32WindowPeer::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // The paint handler fills the background into its buffer; erasing here would flicker.
      return 1;
    case WM_PAINT:
      OnPaintMessage();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      OnMouseButton(message, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMoveMessage(wParam, lParam);
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeaveMessage();
      return 0;
    case WM_TIMER:
      if (wParam == PointerReturnWatch::kTimerId) {
        OnPointerWatchTick();
        return 0;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
      OnKey(wParam);
      return 0;
    case WM_SYSKEYDOWN:
      OnKey(wParam);
      // The system's own keys (Alt+F4 becoming the close command) keep working.
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_CLOSE:
      // Never DefWindowProc's destroy: the listener decides whether and how the window goes.
      listener_.OnCloseRequest();
      return 0;
    case WM_ACTIVATE:
      listener_.OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_MOUSEACTIVATE:
      if (params_.kind == WindowKind::Hint) return MA_NOACTIVATE;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_GETICON:
      // The window's icons are its class's (see WindowClassFor): whoever asks the window for
      // them gets those, unless someone gave the window icons of its own.
      if (const LRESULT own = DefWindowProcW(hwnd, message, wParam, lParam)) return own;
      return static_cast<LRESULT>(
          GetClassLongPtrW(hwnd, wParam == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursorArrow();
        return TRUE;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// The client area in the program's pixels, its last partial block included.
Rect Win32WindowPeer::Covering(const RECT& client) const {
  const int n = scale_.Factor();
  return Rect{0, 0, (client.right + n - 1) / n, (client.bottom + n - 1) / n};
}

void Win32WindowPeer::OnPaintMessage() {
  PaintScope paint(hwnd_);
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  const RECT& dirty = paint.Dirty();

  // A window whose handler covers every pixel itself with one opaque picture (the ornament) is
  // drawn straight onto the window: the single blit shows no half-drawn frame either, and the
  // twinkle costs a quarter less CPU without the buffer and its fill.
  if (!params_.paintsBackground) {
    GdiCanvas direct(paint.Dc(), scale_.Factor());
    listener_.OnPaint(direct);
    return;
  }

  // Everything is drawn into a memory bitmap first and copied in one go, so the twinkle of the
  // picture never shows a half-drawn frame.
  UniqueMemoryDc buffer(CreateCompatibleDC(paint.Dc()));
  UniqueBitmap pixels(CreateCompatibleBitmap(paint.Dc(), client.right, client.bottom));
  if (!buffer || !pixels) {
    // Out of GDI memory: draw straight onto the window rather than not at all.
    GdiCanvas direct(paint.Dc(), scale_.Factor());
    direct.FillRect(Covering(client), params_.background);
    listener_.OnPaint(direct);
    return;
  }
  Selection selected(buffer.Get(), pixels.Get());
  GdiCanvas canvas(buffer.Get(), scale_.Factor());
  // The window's background first: the handler draws only what it has to show.
  canvas.FillRect(Covering(client), params_.background);
  listener_.OnPaint(canvas);
  BitBlt(paint.Dc(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top,
         buffer.Get(), dirty.left, dirty.top, SRCCOPY);
}

void Win32WindowPeer::OnMouseButton(UINT message, WPARAM wParam, LPARAM lParam) {
  const ButtonMessage decoded = DecodeButton(message);
  const Point client = ClientPointOf(lParam);
  const Point screen = ScreenPointOf(lParam);
  switch (decoded.event) {
    case ButtonEvent::Down:
      listener_.OnMouseDown(decoded.button, ShiftFromMouse(wParam), client, screen);
      break;
    case ButtonEvent::Up:
      listener_.OnMouseUp(decoded.button, ShiftFromMouse(wParam), client, screen);
      break;
    case ButtonEvent::DoubleClick:
      listener_.OnDoubleClick(decoded.button, client, screen);
      break;
  }
}

void Win32WindowPeer::OnMouseMoveMessage(WPARAM wParam, LPARAM lParam) {
  pointerWatch_.Stop();
  listener_.OnMouseMove(ShiftFromMouse(wParam), ClientPointOf(lParam), ScreenPointOf(lParam));
}

void Win32WindowPeer::OnMouseLeaveMessage() {
  // The system may tell of the pointer's return by nothing at all: see PointerReturnWatch.
  pointerWatch_.Start(hwnd_);
  listener_.OnMouseLeave();
}

void Win32WindowPeer::OnPointerWatchTick() {
  const std::optional<Point> screen = pointerWatch_.Tick();
  if (!screen) return;
  POINT client{screen->x, screen->y};
  ScreenToClient(hwnd_, &client);
  // What the WM_MOUSEMOVE the system did not send would have said.
  listener_.OnMouseMove(ShiftFromKeyboard(), scale_.ToProgram(Point{client.x, client.y}),
                        scale_.ToProgram(*screen));
}

void Win32WindowPeer::OnKey(WPARAM virtualKey) {
  listener_.OnKeyDown(static_cast<int>(virtualKey), ShiftFromKeyboard());
}

}  // namespace forms::win32
