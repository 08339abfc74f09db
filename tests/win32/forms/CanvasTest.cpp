// Drawing reads back with the right pixels: a DIB painted on a real window, and each canvas
// operation on a memory bitmap.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "forms/win32/Colors.h"
#include "forms/win32/GdiCanvas.h"

namespace forms::win32::test {
namespace {

// A packed DIB from a header and its palette and rows.
std::vector<uint8_t> PackDib(int width, int height, int bits, const std::vector<RGBQUAD>& palette,
                             const std::vector<uint8_t>& rows) {
  // A positive height means that the rows are stored bottom-up. The caller supplies them in that
  // order, each already padded to a multiple of 4 bytes as the DIB format requires.
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = BI_RGB;
  // Zero for a picture without a palette, which at 24 bits means no colour table. With 8 bits or
  // fewer, zero would mean a full table, so the four-colour picture has to state its count.
  h.biClrUsed = static_cast<DWORD>(palette.size());
  // A packed DIB is one block: the 40-byte header, then the palette at 4 bytes an entry, then the
  // rows. The offsets of the copies below follow from that.
  std::vector<uint8_t> dib(sizeof h + palette.size() * sizeof(RGBQUAD) + rows.size());
  memcpy(dib.data(), &h, sizeof h);
  if (!palette.empty()) memcpy(dib.data() + sizeof h, palette.data(), palette.size() * 4);
  memcpy(dib.data() + sizeof h + palette.size() * 4, rows.data(), rows.size());
  return dib;
}

// 2 x 2, bottom-up as stored: red green on top, blue white below.
std::vector<uint8_t> TrueColorQuadrants() {
  // Each row holds two pixels of 3 bytes, 6 in all, and two zero bytes to reach the multiple of 4.
  return PackDib(2, 2, 24, {},
                 {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0,    // bottom: blue, white (BGR)
                  0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0});  // top: red, green
}

// The same picture as the tree's pictures are kept: 4 bits a pixel through a palette.
std::vector<uint8_t> PaletteQuadrants() {
  // RGBQUAD lists blue, green, red and a reserved byte, so the indexes 0 to 3 are red, green, blue
  // and white.
  const std::vector<RGBQUAD> palette = {
      {0, 0, 0xFF, 0}, {0, 0xFF, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
  // The high four bits are the left pixel. 0x23 is therefore blue then white for the bottom row,
  // and 0x01 is red then green for the top row. Three zero bytes pad each row to 4.
  return PackDib(2, 2, 4, palette, {0x23, 0, 0, 0, 0x01, 0, 0, 0});
}

struct Quadrants {
  COLORREF topLeft, topRight, bottomLeft, bottomRight;
};

// Samples the middle of each quadrant, away from the borders where stretching could blend colours.
// A size of 40 reads at 10 and 30, a size of 64 at 16 and 48.
Quadrants ReadQuadrants(HDC dc, int size) {
  const int low = size / 4, high = size - size / 4;
  return {GetPixel(dc, low, low), GetPixel(dc, high, low), GetPixel(dc, low, high),
          GetPixel(dc, high, high)};
}

// COLORREF keeps red in the lowest byte, the reverse of the byte order in the DIB rows. Red is
// thus 0x0000FF and blue 0xFF0000; a picture drawn with the two swapped, or upside down, fails
// here.
void ExpectRedGreenBlueWhite(const Quadrants& q) {
  EXPECT_EQ(q.topLeft, 0x0000FFu);
  EXPECT_EQ(q.topRight, 0x00FF00u);
  EXPECT_EQ(q.bottomLeft, 0xFF0000u);
  EXPECT_EQ(q.bottomRight, 0xFFFFFFu);
}

using CanvasOnWindowTest = RealWindowTest;

TEST_F(CanvasOnWindowTest, DibsPaintedOnAWindowReadBackWithTheirColours) {
  // Runs the same check on the direct-colour and the palette form, which hold the same picture and
  // so must give the same pixels.
  for (const auto& dib : {TrueColorQuadrants(), PaletteQuadrants()}) {
    RecordingListener listener;
    listener.paint = [&](Canvas& canvas) { canvas.DrawDib(dib, Rect{0, 0, 40, 40}); };
    auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(200, 200, 40, 40), listener);
    window->Show(false);
    window->Invalidate();
    window->Update();
    // Messages are pumped until the listener has counted a paint; reading the pixels earlier could
    // find the window not yet drawn.
    ASSERT_TRUE(PumpUntil([&] { return listener.paints > 0; }));
    WindowDc dc(Hwnd(*window));
    ExpectRedGreenBlueWhite(ReadQuadrants(dc.Get(), 40));
  }
}

TEST_F(CanvasOnWindowTest, BackgroundColourFillsWhatThePaintHandlerLeaves) {
  // One system colour and one plain colour, since the two are resolved differently before they
  // become a COLORREF.
  for (const TColor background : {clBtnFace, clPurple}) {
    RecordingListener listener;
    // Paints a 10 x 10 corner and leaves the rest. Pixel (5, 5) must then be the handler's black,
    // and (30, 20), inside the 40 x 30 client area, must be the background.
    listener.paint = [](Canvas& canvas) { canvas.FillRect(Rect{0, 0, 10, 10}, clBlack); };
    WindowParams params;
    params.kind = WindowKind::Dialog;
    params.owner = app.get();
    // The size here is zero, so the window's extent has to come from the client width and height
    // set below.
    params.bounds = Rect::FromSize(200, 200, 0, 0);
    params.clientWidth = 40;
    params.clientHeight = 30;
    params.background = background;
    auto window = backend->CreateWindowPeer(params, listener);
    window->Show(false);
    window->Update();
    ASSERT_TRUE(PumpUntil([&] { return listener.paints > 0; }));
    WindowDc dc(Hwnd(*window));
    EXPECT_EQ(GetPixel(dc.Get(), 5, 5), 0u);
    EXPECT_EQ(GetPixel(dc.Get(), 30, 20), ToColorRef(background));
  }
}

TEST_F(CanvasOnWindowTest, FocusRectangleOnTheScreenIsUndoneByDrawingItAgain) {
  // A window of known colour under the rectangle, so the inverted pixels are predictable.
  RecordingListener listener;
  listener.paint = [](Canvas& canvas) { canvas.FillRect(Rect{0, 0, 60, 60}, clWhite); };
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(300, 300, 60, 60), listener);
  // The pixels are read from the screen and not from the window, so another window lying on top
  // would spoil them.
  window->SetTopMost(true);
  window->Show(false);
  window->Update();
  ASSERT_TRUE(PumpUntil([&] { return listener.paints > 0; }));
  // Screen coordinates: the window covers 300 to 360 both ways, so the outline lies 10 pixels
  // inside it. The point (310, 320) is on its left edge and (330, 330) is well within.
  const Rect outline = Rect::FromSize(310, 310, 40, 40);
  WindowDc screen(nullptr);
  const auto edge = [&] { return GetPixel(screen.Get(), 310, 320); };
  const auto inside = [&] { return GetPixel(screen.Get(), 330, 330); };
  // Makes sure that the white window really is what the screen shows before anything is inverted;
  // otherwise the later comparisons would mean nothing.
  ASSERT_EQ(edge(), 0xFFFFFFu);

  backend->DrawFocusRectOnScreen(outline);
  // The edge is dotted, so a given pixel may fall in a gap. Of the two neighbours at y 320 and
  // 321, either one changing is enough.
  const int changed = edge() != 0xFFFFFFu || GetPixel(screen.Get(), 310, 321) != 0xFFFFFFu;
  EXPECT_TRUE(changed) << "the dotted edge inverts pixels";
  EXPECT_EQ(inside(), 0xFFFFFFu);
  // The rectangle is drawn by inverting, so the second drawing must use exactly the same outline
  // to restore the pixels. Both neighbours are checked, as either may have been the one inverted.
  backend->DrawFocusRectOnScreen(outline);
  EXPECT_EQ(edge(), 0xFFFFFFu);
  EXPECT_EQ(GetPixel(screen.Get(), 310, 321), 0xFFFFFFu);
}

// A 64 x 64 memory bitmap that starts all black.
class MemoryCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dc_.Reset(CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down. At 32 bits a pixel, colours read back
    // exactly, without rounding to a coarser format.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // A fatal failure in SetUp keeps the test body from running, so no test draws without its
    // bitmap.
    ASSERT_TRUE(bitmap_);
    selection_.emplace(dc_.Get(), bitmap_.Get());
  }
  // GDI does not delete a bitmap while it is selected into a device context, so the selection is
  // undone before the bitmap is released. The order of the members gives the same sequence on
  // destruction.
  void TearDown() override { selection_.reset(); }

  HDC Dc() const { return dc_.Get(); }
  // GetPixel returns CLR_INVALID outside the bitmap, which equals no real colour, so a coordinate
  // beyond 0 to 63 fails a comparison for equality.
  COLORREF At(int x, int y) const { return GetPixel(dc_.Get(), x, y); }

  static constexpr int kSize = 64;
  UniqueMemoryDc dc_;
  UniqueBitmap bitmap_;
  std::optional<Selection> selection_;
};

TEST_F(MemoryCanvasTest, FillResolvesSystemAndPlainColours) {
  GdiCanvas canvas(Dc());
  canvas.FillRect(Rect{0, 0, 32, 64}, clBtnFace);
  canvas.FillRect(Rect{32, 0, 64, 64}, clPurple);
  EXPECT_EQ(At(10, 10), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(At(40, 10), 0x800080u);
  EXPECT_EQ(At(32, 63), 0x800080u) << "right and bottom are exclusive";
}

TEST_F(MemoryCanvasTest, DibStretchesToTheDestination) {
  GdiCanvas canvas(Dc());
  // Two pixels each way become 64, so each source pixel should cover a block of 32 x 32, sampled
  // at its middle.
  canvas.DrawDib(PaletteQuadrants(), Rect{0, 0, kSize, kSize});
  ExpectRedGreenBlueWhite(ReadQuadrants(Dc(), kSize));
}

TEST_F(MemoryCanvasTest, DamagedDibsDrawNothing) {
  GdiCanvas canvas(Dc());
  std::vector<std::vector<uint8_t>> damaged;
  std::vector<uint8_t> cutShort = TrueColorQuadrants();
  // One byte short of the last row, and that byte is mere padding: the size check must count whole
  // padded rows.
  cutShort.resize(cutShort.size() - 1);
  damaged.push_back(cutShort);
  damaged.push_back(std::vector<uint8_t>(10, 0));  // shorter than a header
  std::vector<uint8_t> paletteBeyondEnd = PaletteQuadrants();
  // Claims 200 palette entries, 800 bytes, in a block of 64 bytes in all: 40 of header, 16 of
  // palette and 8 of rows.
  reinterpret_cast<BITMAPINFOHEADER*>(paletteBeyondEnd.data())->biClrUsed = 200;
  damaged.push_back(paletteBeyondEnd);
  std::vector<uint8_t> noWidth = TrueColorQuadrants();
  reinterpret_cast<BITMAPINFOHEADER*>(noWidth.data())->biWidth = 0;
  damaged.push_back(noWidth);
  std::vector<uint8_t> compressed = PaletteQuadrants();
  // Changes the header field alone; the rows stay as they were and would be well formed if read as
  // uncompressed.
  reinterpret_cast<BITMAPINFOHEADER*>(compressed.data())->biCompression = BI_RLE4;
  damaged.push_back(compressed);
  for (const auto& dib : damaged) {
    canvas.DrawDib(dib, Rect{0, 0, kSize, kSize});
    // The bitmap starts black, so black means that nothing was drawn. Undamaged, the picture would
    // show red at (10, 10) and white at (50, 50). The bitmap is not cleared between cases, so a
    // failure can repeat for the cases after it.
    EXPECT_EQ(At(10, 10), 0u);
    EXPECT_EQ(At(50, 50), 0u);
  }
}

TEST_F(MemoryCanvasTest, LoweredBevelIsShadowTopLeftAndHighlightBottomRight) {
  GdiCanvas canvas(Dc());
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  // The rectangle ends before x 30 and y 20, so its last column is 29 and its last row 19. The
  // corners (0, 19) and (29, 0) go to the highlight, which pins down which lines own the shared
  // pixels. The raised bevel beside it, in columns 32 to 61, swaps the two colours.
  canvas.DrawBevel(Rect{0, 0, 30, 20}, true);
  canvas.DrawBevel(Rect{32, 0, 62, 20}, false);
  for (const auto& [x, y, expected] :
       std::vector<std::tuple<int, int, COLORREF>>{{10, 0, shadow},
                                                   {0, 10, shadow},
                                                   {10, 19, highlight},
                                                   {29, 10, highlight},
                                                   {0, 19, highlight},
                                                   {29, 0, highlight},
                                                   {10, 10, 0},  // lowered; inside untouched
                                                   {42, 0, highlight},
                                                   {32, 10, highlight},
                                                   {42, 19, shadow},
                                                   {61, 10, shadow}}) {
    EXPECT_EQ(At(x, y), expected) << "at " << x << "," << y;
  }
}

TEST_F(MemoryCanvasTest, PolygonAndRoundRectFillInsideTheirBorder) {
  GdiCanvas canvas(Dc());
  // The first colour fills and the second draws the border: (5, 5) lies inside the triangle and is
  // red, while (15, 0) is on its top edge and is blue.
  canvas.Polygon({{0, 0}, {30, 0}, {0, 30}}, clRed, clBlue);
  canvas.RoundRect(Rect{34, 34, 64, 64}, 8, 8, clGreen, clWhite);
  EXPECT_EQ(At(5, 5), 0x0000FFu);
  EXPECT_EQ(At(15, 0), 0xFF0000u);
  EXPECT_EQ(At(49, 49), 0x008000u);
  EXPECT_EQ(At(49, 34), 0xFFFFFFu);
  EXPECT_EQ(At(34, 34), 0u) << "the corner is rounded off";
}

TEST_F(MemoryCanvasTest, TextIsDrawnInItsColourInsideItsRectangleOnly) {
  GdiCanvas canvas(Dc());
  TFont font;
  font.Name = L"Tahoma";
  // A negative height asks for the size of the characters themselves, here 20 pixels. Two letters
  // W are then wider than the 20-pixel rectangle, so the text reaches its right edge and clipping
  // is really put to the test.
  font.Height = -20;
  font.Color = clWhite;
  canvas.DrawText(L"WW\r\nWW", Rect{0, 0, 20, 64}, font);
  // Counted as "touched", whatever shade smoothing gives the glyph edges.
  int inside = 0, outside = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (At(x, y) != 0) (x < 20 ? inside : outside)++;
  // The left part has 20 x 64 = 1280 pixels. More than 20 touched shows that text was drawn, and
  // fewer than 640 that its background was not filled.
  EXPECT_GT(inside, 20);
  EXPECT_LT(inside, 20 * kSize / 2) << "only the glyphs: no background is painted";
  EXPECT_EQ(outside, 0) << "clipped to the rectangle";
}

TEST_F(MemoryCanvasTest, TextExtentMeasuresWidestLineAndAllLines) {
  GdiCanvas canvas(Dc());
  TFont font;
  const Point one = canvas.TextExtent(L"Play", font);
  // The carriage return and line feed must count as one break: the height has to be exactly twice
  // that of one line, not three times. The width comes from "Play File", the longer line.
  const Point two = canvas.TextExtent(L"Play\r\nPlay File", font);
  EXPECT_GT(one.x, 0);
  EXPECT_GT(one.y, 0);
  EXPECT_EQ(two.y, 2 * one.y);
  EXPECT_GT(two.x, one.x);
  TFont big = font;
  big.Height = -22;
  EXPECT_GT(canvas.TextExtent(L"Play", big).y, one.y);
}

TEST_F(MemoryCanvasTest, ButtonFaceIsDrawnAndSinksWhenPressed) {
  GdiCanvas canvas(Dc());
  TFont font;
  canvas.DrawButton(Rect{0, 0, 60, 25}, L"OK", font, false);
  // This point is near the top edge and above the caption, so it shows the bare face. The one
  // below it is the last pixel at the bottom right, where a raised button has its dark outer edge.
  EXPECT_EQ(At(30, 3), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(At(59, 24), GetSysColor(COLOR_3DDKSHADOW));
  canvas.DrawButton(Rect{0, 30, 60, 55}, L"OK", font, true);
  // The same corner as before, 30 pixels further down. It is checked for what it must not be, so
  // the test does not fix how the pressed edge looks.
  EXPECT_NE(At(59, 54), GetSysColor(COLOR_3DDKSHADOW)) << "pressed: no raised outer edge";
}

}  // namespace
}  // namespace forms::win32::test
