#include "forms/win32/GdiCanvas.h"

#include "forms/win32/Colors.h"
#include "forms/win32/GdiHandles.h"
#include "forms/win32/PackedDib.h"

namespace forms::win32 {

namespace {

// An '&' is drawn as itself, and line breaks in the text start new lines, since DT_SINGLELINE is
// absent.
constexpr UINT kTextFormat = DT_LEFT | DT_NOPREFIX;

// Height goes to GDI unchanged: a negative value sets the character height, a positive one the
// cell height.
UniqueFont CreateFontFor(const TFont& font) {
  return UniqueFont(CreateFontW(font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE,
                                font.Underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str()));
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  UniqueBrush brush(CreateSolidBrush(color));
  ::FillRect(dc, &r, brush.Get());
}

// Draws text in a font and colour over what is there (no background), restoring the DC after.
void DrawTextIn(HDC dc, const std::wstring& text, RECT& r, const TFont& font, UINT format) {
  UniqueFont gdiFont = CreateFontFor(font);
  SavedDcState saved(dc);
  // Declared after the font so that it is destroyed first: the old font must be back in the DC
  // before gdiFont is deleted.
  Selection selected(dc, gdiFont.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(font.Color));
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

}  // namespace

TFont GdiCanvas::DeviceFont(const TFont& font) const {
  TFont device = font;
  device.Height = font.Height * scale_;
  return device;
}

void GdiCanvas::FillRect(const Rect& r, TColor color) {
  FillSolid(dc_, Device(r), ToColorRef(color));
}

void GdiCanvas::DrawDib(std::span<const uint8_t> dib, const Rect& dest) {
  const std::optional<PackedDibView> view = ViewPackedDib(dib);
  if (!view) return;  // a damaged picture draws nothing rather than reading past its end
  SavedDcState saved(dc_);
  // COLORONCOLOR keeps stretched palette pictures crisp instead of blending pixel colours: at a
  // whole scale each pixel becomes a block of its own colour.
  SetStretchBltMode(dc_, COLORONCOLOR);
  const RECT to = Device(dest);
  StretchDIBits(dc_, to.left, to.top, to.right - to.left, to.bottom - to.top, 0, 0, view->width,
                view->height, view->bits, view->info, DIB_RGB_COLORS, SRCCOPY);
}

void GdiCanvas::DrawText(const std::wstring& text, const Rect& r, const TFont& font) {
  RECT box = Device(r);
  DrawTextIn(dc_, text, box, DeviceFont(font), kTextFormat);
}

// In the program's pixels, rounded up: the text fits in what it is given.
Point GdiCanvas::TextExtent(const std::wstring& text, const TFont& font) {
  UniqueFont gdiFont = CreateFontFor(DeviceFont(font));
  Selection selected(dc_, gdiFont.Get());
  RECT box{0, 0, 0, 0};
  ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &box, kTextFormat | DT_CALCRECT);
  return Point{(box.right - box.left + scale_ - 1) / scale_,
               (box.bottom - box.top + scale_ - 1) / scale_};
}

void GdiCanvas::DrawBevel(const Rect& r, bool lowered) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF topLeft = lowered ? shadow : highlight;
  const COLORREF bottomRight = lowered ? highlight : shadow;
  // One-pixel strips: top and left edges first, then bottom and right over their corners, as
  // the classic box bevel draws them.
  FillSolid(dc_, Device(Rect{r.left, r.top, r.right - 1, r.top + 1}), topLeft);
  FillSolid(dc_, Device(Rect{r.left, r.top, r.left + 1, r.bottom - 1}), topLeft);
  FillSolid(dc_, Device(Rect{r.left, r.bottom - 1, r.right, r.bottom}), bottomRight);
  FillSolid(dc_, Device(Rect{r.right - 1, r.top, r.right, r.bottom}), bottomRight);
}

void GdiCanvas::DrawButton(const Rect& r, const std::wstring& caption, const TFont& font,
                           bool pressed) {
  RECT face = Device(r);
  DrawFrameControl(dc_, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  RECT label = Device(r);
  if (pressed) OffsetRect(&label, scale_, scale_);  // the caption sinks with the face
  DrawTextIn(dc_, caption, label, DeviceFont(font), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void GdiCanvas::Polygon(const std::vector<Point>& points, TColor fill, TColor border) {
  if (points.size() < 2) return;
  std::vector<POINT> gdiPoints;
  gdiPoints.reserve(points.size());
  for (const Point& p : points) gdiPoints.push_back(POINT{p.x * scale_, p.y * scale_});
  UniqueBrush brush(CreateSolidBrush(ToColorRef(fill)));
  UniquePen pen(CreatePen(PS_SOLID, scale_, ToColorRef(border)));
  Selection withBrush(dc_, brush.Get());
  Selection withPen(dc_, pen.Get());
  ::Polygon(dc_, gdiPoints.data(), static_cast<int>(gdiPoints.size()));
}

void GdiCanvas::RoundRect(const Rect& r, int cornerW, int cornerH, TColor fill, TColor border) {
  UniqueBrush brush(CreateSolidBrush(ToColorRef(fill)));
  UniquePen pen(CreatePen(PS_SOLID, scale_, ToColorRef(border)));
  Selection withBrush(dc_, brush.Get());
  Selection withPen(dc_, pen.Get());
  const RECT box = Device(r);
  ::RoundRect(dc_, box.left, box.top, box.right, box.bottom, cornerW * scale_, cornerH * scale_);
}

}  // namespace forms::win32
