/*
 * Turns Linux paths into the names a program under Wine uses, by checking lexically whether the
 * path lies inside the prefix's C: folder.
 */
#include "harness/wine_paths.h"

#include <cstdlib>
#include <stdexcept>

namespace e2e {

namespace {

std::string Backslashed(std::string text) {
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

}  // namespace

std::filesystem::path DriveC() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (!prefix || !*prefix) throw std::runtime_error("WINEPREFIX is not set");
  return std::filesystem::path(prefix) / "drive_c";
}

std::string WindowsPath(const std::filesystem::path& linuxPath) {
  std::filesystem::path full = std::filesystem::absolute(linuxPath).lexically_normal();
  std::filesystem::path driveC = DriveC().lexically_normal();
  std::filesystem::path inside = full.lexically_relative(driveC);
  // Outside C: the relative path starts with "..", or is empty if WINEPREFIX is relative; the C:
  // folder itself gives ".".
  if (!inside.empty() && *inside.begin() != "..") {
    return inside == "." ? "C:\\" : "C:\\" + Backslashed(inside.string());
  }
  return "Z:" + Backslashed(full.string());
}

}  // namespace e2e
