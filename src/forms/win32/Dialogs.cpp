#include "forms/win32/Dialogs.h"

#include <cstring>
#include <vector>

#include "forms/win32/Win32Api.h"
#include "forms/win32/Win32WindowPeer.h"

namespace forms::win32 {

namespace {

constexpr DWORD kPathBufferChars = 32768;  // room for the longest path the system allows

bool IsExistingFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The shell's own answer for the file-system path of an item list.
std::optional<std::wstring> ShellPathOf(const ShellEntries& shell, LPCITEMIDLIST item) {
  if (shell.nameFromIdList) {
    PWSTR name = nullptr;
    if (FAILED(shell.nameFromIdList(item, SIGDN_FILESYSPATH, &name)) || !name) return std::nullopt;
    std::wstring path(name);
    shell.taskMemFree(name);
    if (path.empty()) return std::nullopt;
    return path;
  }
  std::vector<wchar_t> path(MAX_PATH + 1, L'\0');
  if (!shell.pathFromIdList(item, path.data())) return std::nullopt;
  return std::wstring(path.data());
}

size_t ItemCount(LPCITEMIDLIST list) {
  size_t count = 0;
  for (const BYTE* at = reinterpret_cast<const BYTE*>(list);; ++count) {
    USHORT size = 0;
    std::memcpy(&size, at, sizeof size);
    if (size == 0) return count;
    at += size;
  }
}

// The first `count` items of a list, as a list of their own.
std::vector<BYTE> LeadingItems(LPCITEMIDLIST list, size_t count) {
  const BYTE* start = reinterpret_cast<const BYTE*>(list);
  size_t length = 0;
  for (size_t i = 0; i < count; ++i) {
    USHORT size = 0;
    std::memcpy(&size, start + length, sizeof size);
    length += size;
  }
  std::vector<BYTE> leading(start, start + length);
  leading.resize(length + sizeof(USHORT), 0);  // the empty item that ends a list
  return leading;
}

std::wstring FromAnsi(const char* text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 1) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<size_t>(length) - 1);
  return wide;
}

// The name by which the folder that holds the list's last item parses it ("deskjet", "C:\").
std::optional<std::wstring> NameInItsFolder(const ShellEntries& shell, LPCITEMIDLIST list) {
  IShellFolder* folder = nullptr;
  LPCITEMIDLIST last = nullptr;
  if (FAILED(shell.bindToParent(list, __uuidof(IShellFolder), reinterpret_cast<void**>(&folder),
                                &last)) ||
      !folder)
    return std::nullopt;
  STRRET name{};
  std::optional<std::wstring> text;
  if (SUCCEEDED(folder->GetDisplayNameOf(last, SHGDN_INFOLDER | SHGDN_FORPARSING, &name))) {
    switch (name.uType) {
      case STRRET_WSTR:
        if (name.pOleStr) {
          text = std::wstring(name.pOleStr);
          shell.taskMemFree(name.pOleStr);
        }
        break;
      case STRRET_OFFSET:
        text = FromAnsi(reinterpret_cast<const char*>(last) + name.uOffset);
        break;
      case STRRET_CSTR:
        text = FromAnsi(name.cStr);
        break;
      default:
        break;
    }
  }
  folder->Release();
  return text;
}

// Under Wine the shell writes a path into a MAX_PATH buffer and hands out a deeper one cut short,
// though the item list itself is whole.  Such a path is put together again from the names of the
// list's last items, each as its own folder parses it, below the deepest ancestor whose path
// comes whole.
constexpr size_t kCutShortLength = MAX_PATH - 1;

std::optional<std::wstring> WholePathOf(const ShellEntries& shell, LPCITEMIDLIST item) {
  if (!shell.bindToParent) return std::nullopt;
  std::vector<std::wstring> below;  // the innermost name first
  for (size_t count = ItemCount(item); count > 0; --count) {
    const std::vector<BYTE> leading = LeadingItems(item, count);
    const auto* ancestor = reinterpret_cast<LPCITEMIDLIST>(leading.data());
    if (!below.empty()) {
      if (std::optional<std::wstring> path = ShellPathOf(shell, ancestor);
          path && !path->empty() && path->size() < kCutShortLength) {
        std::wstring whole = *path;
        for (auto name = below.rbegin(); name != below.rend(); ++name) {
          if (whole.back() != L'\\') whole += L'\\';
          whole += *name;
        }
        return whole;
      }
    }
    std::optional<std::wstring> name = NameInItsFolder(shell, ancestor);
    if (!name || name->empty()) return std::nullopt;
    below.push_back(*name);
  }
  return std::nullopt;
}

// The file-system path of a shell item; nothing for a virtual item (the printers, the control
// panel).  A folder deeper than MAX_PATH keeps its whole path.
std::optional<std::wstring> PathOfItem(const ShellEntries& shell, LPCITEMIDLIST item) {
  if (!item) return std::nullopt;
  std::optional<std::wstring> path = ShellPathOf(shell, item);
  if (!path || path->size() < kCutShortLength) return path;
  return WholePathOf(shell, item).value_or(*path);
}

void CentreOnScreen(HWND dialog) {
  RECT r{};
  GetWindowRect(dialog, &r);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// What the folder browser's callback is handed along with each message.
struct BrowseContext {
  const ShellEntries& shell;
  const FolderDialogParams& params;
};

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  // Only system calls run here, none of which throw: nothing can unwind into the shell.
  const auto& [shell, params] = *reinterpret_cast<const BrowseContext*>(data);
  switch (message) {
    case BFFM_INITIALIZED:
      CentreOnScreen(dialog);
      if (!params.initialSelection.empty() && IsExistingFolder(params.initialSelection))
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE,
                     reinterpret_cast<LPARAM>(params.initialSelection.c_str()));
      break;
    case BFFM_SELCHANGED: {
      if (params.fileSystemOnly) {
        const bool fileSystemFolder =
            PathOfItem(shell, reinterpret_cast<LPCITEMIDLIST>(lParam)).has_value();
        SendMessageW(dialog, BFFM_ENABLEOK, 0, fileSystemFolder ? TRUE : FALSE);
      }
      if (params.statusText)
        SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(L""));
      break;
    }
    default:
      break;
  }
  return 0;
}

// Wine's open dialog builds the chosen path in a MAX_PATH buffer on its stack, so an OK on a
// longer one crashes the program inside the dialog; Windows' own dialog takes it.  Under Wine the
// OK is therefore looked at before the dialog sees it: a path too long for the dialog is taken as
// the choice (a typed name is accepted unchecked, as the dialog's options say) and the dialog is
// closed through its own cancel, which lets it clean up after itself.
bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// What the guard knows while one open dialog is up (the dialog is modal, on the GUI thread).
struct LongChoiceGuard {
  WNDPROC dialogProc = nullptr;
  std::optional<std::wstring> choice;
};
LongChoiceGuard* activeGuard = nullptr;

std::wstring DialogText(HWND dialog, UINT message) {
  std::vector<wchar_t> text(kPathBufferChars, L'\0');
  const LRESULT length = SendMessageW(dialog, message, static_cast<WPARAM>(text.size()),
                                      reinterpret_cast<LPARAM>(text.data()));
  if (length <= 0) return {};
  return std::wstring(text.data());
}

// The path that an OK asks the dialog to open: the typed name, in the current folder unless it
// names a drive or a share of its own.
std::wstring ChosenPath(HWND dialog) {
  std::wstring name = DialogText(dialog, CDM_GETSPEC);
  if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"')
    name = name.substr(1, name.size() - 2);
  if (name.empty()) return {};
  const bool absolute = (name.size() >= 2 && name[1] == L':') || name.starts_with(L"\\\\");
  if (absolute) return name;
  std::wstring folder = DialogText(dialog, CDM_GETFOLDERPATH);
  if (name.front() == L'\\') return folder.substr(0, 2) + name;  // from the folder's drive root
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder + name;
}

LRESULT CALLBACK GuardedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  LongChoiceGuard& guard = *activeGuard;
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    const std::wstring path = ChosenPath(dialog);
    if (path.size() >= MAX_PATH - 1) {
      guard.choice = AbsoluteFolder(path);
      return CallWindowProcW(guard.dialogProc, dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    }
  }
  return CallWindowProcW(guard.dialogProc, dialog, message, wParam, lParam);
}

// The hook's own (empty) child dialog is told first, with the open dialog as its parent.
UINT_PTR CALLBACK OpenDialogHook(HWND child, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG && activeGuard && !activeGuard->dialogProc) {
    activeGuard->dialogProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        GetParent(child), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GuardedDialogProc)));
  }
  return 0;
}

}  // namespace

std::wstring DialogFilterFrom(const std::wstring& filter) {
  if (filter.empty()) return {};
  std::wstring result = filter;
  for (wchar_t& c : result)
    if (c == L'|') c = L'\0';
  if (result.back() != L'\0') result.push_back(L'\0');
  result.push_back(L'\0');
  return result;
}

std::wstring AbsoluteFolder(const std::wstring& folder) {
  if (folder.empty()) return {};
  const DWORD needed = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return folder;
  std::vector<wchar_t> full(needed + 1, L'\0');
  const DWORD written = GetFullPathNameW(folder.c_str(), needed + 1, full.data(), nullptr);
  if (written == 0 || written > needed) return folder;
  return std::wstring(full.data(), written);
}

std::optional<std::wstring> RunOpenFileDialog(const ShellEntries& shell,
                                              const OpenDialogParams& params) {
  const std::wstring filter = DialogFilterFrom(params.filter);
  const std::wstring initialDir = AbsoluteFolder(params.initialDir);
  std::vector<wchar_t> file(kPathBufferChars, L'\0');

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = HwndOf(params.owner);
  ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(params.filterIndex > 0 ? params.filterIndex : 1);
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = kPathBufferChars;
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.lpstrTitle = params.title.empty() ? nullptr : params.title.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING;
  if (params.hideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
  if (params.fileMustExist) ofn.Flags |= OFN_FILEMUSTEXIST;
  LongChoiceGuard guard;
  const bool guarded = RunningUnderWine();
  if (guarded) {
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = &OpenDialogHook;
    activeGuard = &guard;
  }
  const BOOL chosen = shell.getOpenFileName(&ofn);
  if (guarded) activeGuard = nullptr;
  if (guard.choice) return guard.choice;
  if (!chosen) return std::nullopt;  // cancelled (or the dialog failed)
  return std::wstring(file.data());
}

std::optional<std::wstring> RunBrowseForFolder(const ShellEntries& shell,
                                               const FolderDialogParams& params) {
  // The display-name buffer is required but never read: after a cancel it holds garbage.
  std::vector<wchar_t> displayName(MAX_PATH + 1, L'\0');
  BROWSEINFOW info{};
  info.hwndOwner = HwndOf(params.owner);
  info.pidlRoot = nullptr;  // the desktop: the whole shell namespace
  info.pszDisplayName = displayName.data();
  info.lpszTitle = params.title.c_str();
  info.ulFlags = 0;
  if (params.fileSystemOnly) info.ulFlags |= BIF_RETURNONLYFSDIRS;
  if (params.statusText) info.ulFlags |= BIF_STATUSTEXT;
  info.lpfn = &BrowseCallback;
  const BrowseContext context{shell, params};
  info.lParam = reinterpret_cast<LPARAM>(&context);

  LPITEMIDLIST chosen = shell.browseForFolder(&info);
  if (!chosen) return std::nullopt;
  std::optional<std::wstring> path = PathOfItem(shell, chosen);
  shell.taskMemFree(chosen);
  return path;
}

}  // namespace forms::win32
