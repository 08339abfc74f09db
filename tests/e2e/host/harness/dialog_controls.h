// The controls of another process's dialogs, through the driver: listing them with their texts,
// typing into one, pressing a button.  What the tests need to fill the real open dialog, confirm
// the real folder browser and read the real error boxes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "harness/driver.h"

namespace e2e {

struct Control {
  Hwnd hwnd = 0;
  Hwnd parent = 0;
  unsigned id = 0;
  std::string className;
  bool visible = false;
  bool enabled = false;
  std::string text;
};

std::vector<Control> Controls(Driver& driver, Hwnd dialog);
// The first control of that class (and id, if given), or an exception that lists them all.
Control RequireControl(Driver& driver, Hwnd dialog, const std::string& className,
                       std::optional<unsigned> id = std::nullopt);

// The hex digits of a text's UTF-8 bytes: how texts reach the driver whatever the code page.
std::string Utf8Hex(const std::string& utf8);

// WM_SETTEXT with a UTF-8 text; returns the text the control then holds.
std::string SetControlText(Driver& driver, Hwnd control, const std::string& utf8);

// What a click on the button with that id does: WM_COMMAND to its dialog.
void PressButton(Driver& driver, Hwnd dialog, unsigned id);

inline constexpr unsigned kIdOk = 1;
inline constexpr unsigned kIdCancel = 2;

}  // namespace e2e
