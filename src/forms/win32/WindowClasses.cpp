#include "forms/win32/WindowClasses.h"

#include <set>
#include <stdexcept>
#include <string>

#include "forms/win32/GdiHandles.h"

namespace forms::win32 {

namespace {

const wchar_t* ClassName(WindowKind kind, bool doubleClicks) {
  switch (kind) {
    case WindowKind::Application:
      return kApplicationClass;
    case WindowKind::Ornament:
      return doubleClicks ? kPopupDblClkClass : kPopupClass;
    case WindowKind::Dialog:
      return doubleClicks ? kDialogDblClkClass : kDialogClass;
    case WindowKind::Hint:
      return doubleClicks ? kToolDblClkClass : kToolClass;
  }
  return kPopupClass;
}

HICON LoadIconImage(const std::wstring& resource, int widthMetric, int heightMetric) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), resource.c_str(), IMAGE_ICON,
                                       GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), 0));
}

const wchar_t* EnsureRegistered(const std::wstring& name, UINT style, WNDPROC procedure,
                                const std::wstring& iconResource = {}) {
  // GUI thread only, like every window call of the backend.  The set's strings stay where they
  // are, so the names handed out stay valid.
  static std::set<std::wstring> registered;
  if (const auto found = registered.find(name); found != registered.end()) return found->c_str();
  // Never destroyed once the class has them: a class lives as long as the process.
  UniqueIcon bigIcon, smallIcon;
  if (!iconResource.empty()) {
    bigIcon = UniqueIcon(LoadIconImage(iconResource, SM_CXICON, SM_CYICON));
    smallIcon = UniqueIcon(LoadIconImage(iconResource, SM_CXSMICON, SM_CYSMICON));
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = bigIcon.Get();
  wc.hIconSm = smallIcon.Get();
  wc.hbrBackground = nullptr;  // the window paints its background itself, flicker-free
  wc.lpszClassName = name.c_str();
  if (RegisterClassExW(&wc)) {
    bigIcon.Release();
    smallIcon.Release();
  } else if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error("Cannot register window class");
  }
  return registered.insert(name).first->c_str();
}

}  // namespace

const wchar_t* WindowClassFor(WindowKind kind, bool doubleClicks, const std::wstring& iconResource,
                              WNDPROC procedure) {
  // The application window never takes clicks; its class style stays plain.
  const bool wantsDoubleClicks = doubleClicks && kind != WindowKind::Application;
  std::wstring name = ClassName(kind, wantsDoubleClicks);
  if (!iconResource.empty()) name += L"." + iconResource;
  return EnsureRegistered(name, wantsDoubleClicks ? CS_DBLCLKS : 0, procedure, iconResource);
}

const wchar_t* HelperWindowClass(WNDPROC procedure) {
  return EnsureRegistered(kHelperClass, 0, procedure);
}

}  // namespace forms::win32
