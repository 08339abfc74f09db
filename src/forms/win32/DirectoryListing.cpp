/*
 * Lists one folder through the system's find calls. ListMatchingEntries joins folder and mask into
 * a single search pattern, then takes the first match from FindFirstFileExW and the rest from
 * FindNextFileW, through one shared data buffer. When the search cannot start, the error code and
 * a look at the folder itself decide between an empty list and none.
 */
#include "forms/win32/DirectoryListing.h"

#include "base/long_path.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

namespace {

// A failed search is INVALID_HANDLE_VALUE, not null, so a holder testing for null would pass it to
// FindClose.
class FindHandle {
 public:
  explicit FindHandle(HANDLE h) : handle_(h) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty()) return name;
  const wchar_t last = folder.back();
  // "C:" with "*" gives "C:*", the drive's current folder; an added backslash would make it the
  // root.
  if (last == L'\\' || last == L'/' || last == L':') return folder + name;
  return folder + L"\\" + name;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes =
      GetFileAttributesW(path.empty() ? L"." : base::ForLongPaths(path).c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it is ruled out
  // first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsDotEntry(const wchar_t* name) {
  return (name[0] == L'.' && name[1] == L'\0') ||
         (name[0] == L'.' && name[1] == L'.' && name[2] == L'\0');
}

DirectoryEntry EntryOf(const WIN32_FIND_DATAW& data) {
  DirectoryEntry entry;
  entry.name = data.cFileName;
  entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  entry.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
  entry.system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
  return entry;
}

}  // namespace

std::optional<std::vector<DirectoryEntry>> ListMatchingEntries(const std::wstring& folder,
                                                               const std::wstring& mask) {
  const std::wstring pattern = base::ForLongPaths(JoinPath(folder, mask.empty() ? L"*" : mask));
  WIN32_FIND_DATAW data{};
  FindHandle find(
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
  std::vector<DirectoryEntry> entries;
  if (!find.Valid()) {
    // "No match" in a folder that exists is an empty list; anything else means unreadable.
    const DWORD error = GetLastError();
    // IsFolder can overwrite the last error, so the code was saved before this call.
    if ((error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) && IsFolder(folder))
      return entries;
    return std::nullopt;
  }
  do {
    if (!IsDotEntry(data.cFileName)) entries.push_back(EntryOf(data));
  } while (FindNextFileW(find.Get(), &data));
  return entries;
}

}  // namespace forms::win32
