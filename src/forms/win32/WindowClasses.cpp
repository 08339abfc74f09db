#include "forms/win32/WindowClasses.h"

#include <set>
#include <stdexcept>
#include <string>

namespace forms::win32 {

namespace {

const wchar_t* ClassName(WindowKind kind, bool doubleClicks) {
  switch (kind) {
    case WindowKind::Application:
      return kApplicationClass;
    case WindowKind::Popup:
      return doubleClicks ? kPopupDblClkClass : kPopupClass;
    case WindowKind::Dialog:
      return doubleClicks ? kDialogDblClkClass : kDialogClass;
    case WindowKind::Tool:
      return doubleClicks ? kToolDblClkClass : kToolClass;
  }
  return kPopupClass;
}

const wchar_t* EnsureRegistered(const wchar_t* name, UINT style, WNDPROC procedure) {
  // GUI thread only, like every window call of the backend.
  static std::set<std::wstring> registered;
  if (registered.count(name)) return name;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = nullptr;  // the window paints its background itself, flicker-free
  wc.lpszClassName = name;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw std::runtime_error("Cannot register window class");
  registered.insert(name);
  return name;
}

}  // namespace

const wchar_t* WindowClassFor(WindowKind kind, bool doubleClicks, WNDPROC procedure) {
  // The application window never takes clicks; its class style stays plain.
  const bool wantsDoubleClicks = doubleClicks && kind != WindowKind::Application;
  return EnsureRegistered(ClassName(kind, wantsDoubleClicks), wantsDoubleClicks ? CS_DBLCLKS : 0,
                          procedure);
}

const wchar_t* HelperWindowClass(WNDPROC procedure) {
  return EnsureRegistered(kHelperClass, 0, procedure);
}

}  // namespace forms::win32
