// The names by which the program under Wine sees the test's files: every Linux path through the
// Z: drive, and the prefix's own C: drive for folders a dialog must find there ("C:\deskjet").
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// The prefix's C: drive as a Linux folder (<WINEPREFIX>/drive_c).
std::filesystem::path DriveC();

// The Windows name of a Linux path, UTF-8: "C:\deskjet\a.mp3" for a file under DriveC(),
// "Z:\tmp\a.mp3" for any other.
std::string WindowsPath(const std::filesystem::path& linuxPath);

}  // namespace e2e
