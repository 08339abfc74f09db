// Reading the driver's command line: handles and numbers in decimal or 0x-hex, and "--name value"
// options after the subcommand.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace wdriver {

std::optional<unsigned long long> ParseNumber(const std::wstring& text);
std::optional<HWND> ParseHandle(const std::wstring& text);

class Arguments {
 public:
  Arguments(int argc, wchar_t** argv, int first);
  // The value after "--name", if given.
  std::optional<std::wstring> Option(const std::wstring& name) const;
  bool Flag(const std::wstring& name) const;
  // Arguments that are neither options nor their values, in order.
  const std::vector<std::wstring>& Positional() const { return positional_; }

 private:
  std::vector<std::pair<std::wstring, std::wstring>> options_;
  std::vector<std::wstring> flags_;
  std::vector<std::wstring> positional_;
};

}  // namespace wdriver
