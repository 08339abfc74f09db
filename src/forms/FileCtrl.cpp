#include "forms/FileCtrl.h"

#include <algorithm>
#include <cwctype>

#include "forms/Application.h"
#include "forms/Exceptions.h"
#include "forms/Text.h"

namespace forms {

namespace {

std::wstring Lower(std::wstring s) {
  for (auto& ch : s) ch = static_cast<wchar_t>(std::towlower(ch));
  return s;
}

// The system's pattern matching also lets names through by their short (8.3) names, so that
// "x.mp3a" matches "*.mp3"; the long name must end in the mask's extension itself.
bool LongNameMatches(const std::wstring& name, const std::wstring& mask) {
  if (mask.size() < 2 || mask[0] != L'*') return true;
  const std::wstring tail = Lower(mask.substr(1));
  if (tail == L".*" || tail.empty()) return true;
  const std::wstring n = Lower(name);
  return n.size() >= tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0;
}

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
    if (!LongNameMatches(e.name, mask_)) continue;
    names.push_back(e.name);
  }
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    const std::wstring la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
  });
  directory_ = folder;
  items_ = std::move(names);
}

std::wstring TFileListBox::FullPath(int index) const { return JoinPath(directory_, Item(index)); }

}  // namespace forms
