// How the running program stands to the display's scale, read from inside it by dpi_probe.exe
// (tests/e2e/dpi_probe): its thread's and window's DPI awareness, the window's DPI and the
// Common Controls it has loaded.
#pragma once

#include "harness/driver.h"
#include "harness/key_values.h"

namespace e2e {

// The probe's "key=value" answer for the program that owns `window`: thread_awareness,
// window_awareness (0 unaware, 1 the system's scale, 2 per monitor), window_dpi,
// screen_logpixels, comctl32_loaded and comctl32_by_name (paths, or "none").  Throws when the
// probe fails.
KeyValues ProbeDpi(Hwnd window);

}  // namespace e2e
