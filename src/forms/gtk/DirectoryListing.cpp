#include "forms/gtk/DirectoryListing.h"

#include <glib.h>

#include <filesystem>
#include <system_error>

#include "forms/Text.h"

namespace forms::gtk {

namespace {

// By the Unicode tables, not the C library's locale, which a program that has not set one
// leaves at "C", where only ASCII letters have cases.
std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(g_unichar_tolower(static_cast<gunichar>(c)));
  return s;
}

// '*' any run of characters, '?' one character.
bool Glob(const wchar_t* name, const wchar_t* mask) {
  const wchar_t* star = nullptr;
  const wchar_t* resume = nullptr;
  while (*name) {
    if (*mask == L'*') {
      star = mask++;
      resume = name;
    } else if (*mask == L'?' || *mask == *name) {
      ++mask;
      ++name;
    } else if (star) {
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == L'*') ++mask;
  return *mask == 0;
}

}  // namespace

bool MatchesMask(const std::wstring& name, const std::wstring& mask) {
  const std::wstring m = Lower(mask);
  if (m == L"*" || m == L"*.*") return true;  // "*.*" also matches names without a dot
  return Glob(Lower(name).c_str(), m.c_str());
}

std::optional<std::vector<DirectoryEntry>> ListMatchingEntries(const std::wstring& folder,
                                                               const std::wstring& mask) {
  std::error_code ec;
  std::filesystem::directory_iterator it(std::filesystem::path(ToUtf8(folder)), ec);
  if (ec) return std::nullopt;
  std::vector<DirectoryEntry> entries;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    const std::wstring name = FromUtf8(it->path().filename().string());
    if (!MatchesMask(name, mask)) continue;
    DirectoryEntry entry;
    entry.name = name;
    entry.directory = it->is_directory(ec);
    entry.hidden = name.starts_with(L".");
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace forms::gtk
