/*
 * Reads and writes the controls of another process's window by sending them messages, each with a
 * time limit. Listing collects the descendant windows first and then prints one line for each,
 * asking the control itself for its text. Setting a text decodes hex digits to bytes and bytes to
 * UTF-16, sends the result, and reads the control back to print what it now holds.
 */
#include "dialog_controls.h"

#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

#include "output.h"

namespace wdriver {

namespace {

// A control of a busy program may not answer at once; a stuck one must not hang the driver.
constexpr UINT kAnswerTimeoutMs = 2000;

// Asks for the length, then for the text. An unanswered message gives an empty text, so a caller
// cannot tell a stuck control from an empty one.
std::wstring TextOf(HWND control) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                           &length)) {
    return {};
  }
  // One extra character leaves room for the terminator that WM_GETTEXT writes.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &copied)) {
    return {};
  }
  // The text may have changed between the two messages, so the copied count decides. For a
  // 5-character text the buffer holds 6, 5 are copied, and the resize drops the terminator.
  text.resize(copied < text.size() ? copied : text.size() - 1);
  return text;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM collected) {
  reinterpret_cast<std::vector<HWND>*>(collected)->push_back(child);
  return TRUE;
}

std::optional<std::string> BytesFromHex(const std::wstring& hex) {
  // Two digits make one byte, so an odd count cannot be valid. For example, c3a9 gives the bytes
  // 0xC3 0xA9, which is one accented letter in UTF-8.
  if (hex.size() % 2 != 0) return std::nullopt;
  auto digit = [](wchar_t c) -> int {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
  };
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

std::wstring Wide(const std::string& utf8) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty input is answered here.
  if (utf8.empty()) return {};
  int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

}  // namespace

std::optional<std::wstring> WideFromUtf8Hex(const std::wstring& utf8Hex) {
  auto bytes = BytesFromHex(utf8Hex);
  if (!bytes) return std::nullopt;
  return Wide(*bytes);
}

int PrintControls(HWND dialog) {
  if (!IsWindow(dialog)) return Fail("no such window");
  std::vector<HWND> children;
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children) {
    wchar_t className[256];
    int classLength = GetClassNameW(child, className, static_cast<int>(std::size(className)));
    // The id is cut to 32 bits before it is widened, so an id of -1 prints as 0xffffffff.
    std::string line =
        "control=" + HandleText(child) + " parent=" + HandleText(GetParent(child)) +
        " id=" + Hex(static_cast<uint32_t>(GetDlgCtrlID(child))) +
        " class=" + Utf8(std::wstring(className, classLength > 0 ? classLength : 0)) +
        " visible=" + (IsWindowVisible(child) ? "1" : "0") +
        " enabled=" + (IsWindowEnabled(child) ? "1" : "0") + " text=" + OneLine(TextOf(child)) +
        "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}

int SetControlText(HWND control, const std::wstring& utf8Hex) {
  if (!IsWindow(control)) return Fail("no such window");
  auto wide = WideFromUtf8Hex(utf8Hex);
  if (!wide) return Fail("set-text wants the text as hex digits of its UTF-8 bytes");
  const std::wstring& text = *wide;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                           SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result)) {
    return Fail("WM_SETTEXT was not answered (error " + std::to_string(GetLastError()) + ")");
  }
  // Printed from the control and not from the input, so the caller sees what the control really
  // kept.
  PrintLine("text", OneLine(TextOf(control)));
  return 0;
}

}  // namespace wdriver
