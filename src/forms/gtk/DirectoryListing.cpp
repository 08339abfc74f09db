/*
 * Lists one folder, without descending, as entries whose names match a mask, in whatever order the
 * file system yields them.
 */
#include "forms/gtk/DirectoryListing.h"

#include <filesystem>
#include <system_error>

#include "forms/FileMask.h"
#include "forms/Text.h"

namespace forms::gtk {

std::optional<std::vector<DirectoryEntry>> ListMatchingEntries(const std::wstring& folder,
                                                               const std::wstring& mask) {
  std::error_code ec;
  std::filesystem::directory_iterator it(std::filesystem::path(ToUtf8(folder)), ec);
  // A folder that cannot be opened gives no value, which callers can tell from an empty list,
  // where nothing matched.
  if (ec) return std::nullopt;
  std::vector<DirectoryEntry> entries;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    const std::wstring name = FromUtf8(it->path().filename().string());
    if (!MatchesMask(name, mask)) continue;
    DirectoryEntry entry;
    entry.name = name;
    entry.directory = it->is_directory(ec);
    // The iterator skips "." and "..", so a leading dot here belongs to a real entry.
    entry.hidden = name.starts_with(L".");
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace forms::gtk
