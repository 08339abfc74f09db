// What the shell is asked to open, recorded instead of opened.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Wine hands a web address to the Unix programs its WineBrowser key names.  Pointing it at a
// script that writes its argument down shows what the shell was asked to open, with no browser
// and no network.  The key is removed again when the stand-in goes.
class BrowserStandIn {
 public:
  explicit BrowserStandIn(const std::filesystem::path& dir);
  ~BrowserStandIn();
  BrowserStandIn(const BrowserStandIn&) = delete;
  BrowserStandIn& operator=(const BrowserStandIn&) = delete;

  // The addresses opened so far, one a line.
  std::vector<std::string> Opened() const;

 private:
  std::filesystem::path script_;
  std::filesystem::path opened_;
};

}  // namespace e2e
