// Reading a packed DIB (BITMAPINFOHEADER, colour table, pixel rows) as StretchDIBits needs it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "forms/win32/Win32Api.h"

namespace forms::win32 {

struct PackedDibView {
  const BITMAPINFO* info;
  const void* bits;
  int width;
  int height;  // rows, whatever the storage order
};

// Nothing unless the header is one GDI understands and the bytes hold its whole colour table and
// every row, so that drawing never reads past the end of the buffer.
std::optional<PackedDibView> ViewPackedDib(std::span<const uint8_t> dib);

}  // namespace forms::win32
