/*
 * Runs driver commands against another process's dialog and turns the answers into Control
 * records. Controls parses the listing, and RequireControl searches it or puts it into the
 * exception it throws. Text to be typed goes out as hex digits, and a button press goes out as a
 * posted message.
 */
#include "harness/dialog_controls.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "harness/key_values.h"

namespace e2e {

namespace {

std::string Listing(const std::vector<Control>& controls) {
  std::string text;
  for (const Control& c : controls) {
    text += "\n  " + HwndText(c.hwnd) + " id=" + std::to_string(c.id) + " class=" + c.className +
            " text=" + c.text;
  }
  return text;
}

}  // namespace

std::string Utf8Hex(const std::string& utf8) {
  std::string hex;
  char pair[3];
  // The byte must be unsigned: as a negative char, 0xc3 would print as ffffffc3 and be cut to "ff"
  // by the three-byte buffer. "é" is the bytes c3 a9 and gives "c3a9".
  for (unsigned char byte : utf8) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

std::vector<Control> Controls(Driver& driver, Hwnd dialog) {
  CommandResult result = driver.Call({"controls", HwndText(dialog)}, 30s);
  if (!result.Succeeded()) {
    throw std::runtime_error("wdriver controls " + HwndText(dialog) + " failed: " + result.out +
                             result.err);
  }
  std::vector<Control> controls;
  std::istringstream in(result.out);
  for (std::string line; std::getline(in, line);) {
    // A match at position 0 means the line starts with the key; other output is passed over.
    if (line.rfind("control=", 0) != 0) continue;
    KeyValues record = ParseRecord(line, "text");
    Control control;
    control.hwnd = static_cast<Hwnd>(record.Number("control"));
    control.parent = static_cast<Hwnd>(record.Number("parent"));
    control.id = static_cast<unsigned>(record.Number("id"));
    control.className = record.Require("class");
    control.visible = record.Number("visible") != 0;
    control.enabled = record.Number("enabled") != 0;
    control.text = record.Get("text").value_or("");
    controls.push_back(std::move(control));
  }
  return controls;
}

Control RequireControl(Driver& driver, Hwnd dialog, const std::string& className,
                       std::optional<unsigned> id) {
  std::vector<Control> controls = Controls(driver, dialog);
  for (const Control& control : controls) {
    // Without an id the class alone decides, so a dialog with several controls of one class gives
    // the first one listed.
    if (control.className == className && (!id || control.id == *id)) return control;
  }
  throw std::runtime_error("no " + className + " control in dialog " + HwndText(dialog) +
                           "; its controls:" + Listing(controls));
}

std::string SetControlText(Driver& driver, Hwnd control, const std::string& utf8) {
  CommandResult result = driver.Call({"set-text", HwndText(control), Utf8Hex(utf8)}, 30s);
  if (!result.Succeeded()) {
    throw std::runtime_error("wdriver set-text failed: " + result.out + result.err);
  }
  return KeyValues(result.out).Get("text").value_or("");
}

void PressButton(Driver& driver, Hwnd dialog, unsigned id) {
  // The id fills the low word of wParam and leaves the high word 0, which is BN_CLICKED: id 1 goes
  // out as wParam 1.
  driver.Post(dialog, "WM_COMMAND", id, 0);
}

}  // namespace e2e
