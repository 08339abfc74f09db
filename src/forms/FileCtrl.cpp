#include "forms/FileCtrl.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/CaseFolding.h"
#include "forms/Exceptions.h"
#include "forms/FileMask.h"
#include "forms/Text.h"

namespace forms {

namespace {

std::wstring JoinPath(const std::wstring& dir, const std::wstring& name) {
  if (dir.empty()) return name;
  const wchar_t last = dir.back();
  if (last == L'\\' || last == L'/') return dir + name;
  return dir + (dir.find(L'\\') != std::wstring::npos ? L"\\" : L"/") + name;
}

}  // namespace

TFileListBox::TFileListBox(TComponent* owner) : TControl(owner) {}

void TFileListBox::SetDirectory(const std::wstring& path) {
  Backend& platform = Application->Platform();
  // The system cannot make a folder deeper than MAX_PATH the current directory, but it can list
  // it: such a folder is read by its full path and the current directory stays where it was.
  // The entries are full paths, so they play either way.
  const bool entered = platform.SetCurrentDir(path);
  const std::wstring folder = entered ? platform.CurrentDir() : path;
  std::optional<std::vector<DirectoryEntry>> entries = platform.ListDirectory(folder, mask_);
  if (!entries) throw EInOutError("Cannot open the folder " + ToUtf8(path));

  std::vector<std::wstring> names;
  for (const DirectoryEntry& e : *entries) {
    if (e.directory || e.hidden || e.system) continue;
    // The system's pattern matching also lets names through by their short (8.3) names, so that
    // "x.mp3a" matches "*.mp3"; the long name must match the mask itself.
    if (!MatchesMask(e.name, mask_)) continue;
    names.push_back(e.name);
  }
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    const std::wstring la = FoldCase(a), lb = FoldCase(b);
    return la != lb ? la < lb : a < b;
  });
  directory_ = folder;
  items_ = std::move(names);
}

std::wstring TFileListBox::FullPath(int index) const {
  return JoinPath(directory_, Item(index));
}

}  // namespace forms
