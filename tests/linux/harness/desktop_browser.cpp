/*
 * Writes a small XDG tree into the given folder: a shell script, a desktop entry that runs it for
 * http and https, and a mimeapps list naming that entry as default. The script appends to the same
 * text file that Opened() reads back.
 */
#include "harness/desktop_browser.h"

#include <fstream>

namespace linux_e2e {

DesktopBrowserStandIn::DesktopBrowserStandIn(const std::filesystem::path& dir)
    : opened_(dir / "browser-opened.txt") {
  std::filesystem::remove(opened_);  // an earlier run of the same test wrote its own
  const std::filesystem::path data = dir / "xdg-data", config = dir / "xdg-config";
  std::filesystem::create_directories(data / "applications");
  std::filesystem::create_directories(config);
  const std::filesystem::path script = dir / "browser-stand-in";
  // Appending with >> keeps earlier addresses when the script runs again; the temporary stream
  // closes at the semicolon, so the text is on disk before the mode changes.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" << opened_.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::ofstream(data / "applications" / "pinewink-browser-stand-in.desktop")
      << "[Desktop Entry]\nType=Application\nName=Browser stand-in\nExec=" << script.string()
      << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
  std::ofstream(config / "mimeapps.list")
      << "[Default Applications]\n"
      << "x-scheme-handler/http=pinewink-browser-stand-in.desktop\n"
      << "x-scheme-handler/https=pinewink-browser-stand-in.desktop\n";
  dataHome_.emplace("XDG_DATA_HOME", data.string());
  configHome_.emplace("XDG_CONFIG_HOME", config.string());
}

std::vector<std::string> DesktopBrowserStandIn::Opened() const {
  std::vector<std::string> lines;
  // Until the script first runs there is no file, so the open fails and the list comes back empty.
  std::ifstream in(opened_);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace linux_e2e
