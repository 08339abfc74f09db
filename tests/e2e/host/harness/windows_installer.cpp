/*
 * Finds or builds the MSI, runs it through msiexec under Wine, and reads back what an installation
 * leaves: shortcuts, registry values, files on drive C and uninstall entries. The registry and
 * drive readers return sorted sets, so a test can take one before and one after and compare them.
 * Registry values come from an exported file that is decoded to lines and then joined into whole
 * values, while uninstall entries are parsed from the printed output of a query. Tool runs that
 * must succeed throw with the tool's own error text.
 */
#include "harness/windows_installer.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "harness/environment.h"
#include "harness/media.h"
#include "harness/process.h"
#include "harness/program_facts.h"
#include "harness/release_zip.h"
#include "harness/wine_paths.h"

namespace e2e {

namespace {

std::filesystem::path SourceDir() {
  return std::filesystem::path(PINEWINK_SOURCE_DIR_DEFAULT).lexically_normal();
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), {}};
}

// A file that `reg export` wrote (UTF-16 with a byte order mark), as lines of UTF-8; only the
// ASCII the tests compare is kept as it is, anything else stands as '?'.
std::vector<std::string> ExportedLines(const std::filesystem::path& file) {
  const std::vector<unsigned char> bytes = ReadBytes(file);
  // Starts with one empty line so that lines.back() is valid before the first newline.
  std::vector<std::string> lines(1);
  // Starting at 2 skips the byte order mark; the bound leaves out an odd last byte.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    // Low byte first: 0x41 0x00 gives 0x41, 'A'. A character stored as a surrogate pair is two
    // units and so becomes two '?'.
    const unsigned unit = bytes[i] | bytes[i + 1] << 8;
    if (unit == '\r') continue;
    if (unit == '\n') {
      lines.emplace_back();
      continue;
    }
    lines.back() += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return lines;
}

// "key\name=data" for each value of an exported branch; values that go on over several lines
// (a trailing backslash) are joined.
void CollectValues(const std::filesystem::path& file, std::set<std::string>& values) {
  std::string key, pending;
  for (std::string line : ExportedLines(file)) {
    // The continuation's indent is dropped before joining: "hex:01,\" followed by "  02" becomes
    // "hex:01,02". The joined line is then tested again, as it may itself end in a backslash.
    if (!pending.empty()) {
      while (!line.empty() && line.front() == ' ') line.erase(0, 1);
      line = pending + line;
      pending.clear();
    }
    if (!line.empty() && line.back() == '\\' && line.front() != '[') {
      pending = line.substr(0, line.size() - 1);
      continue;
    }
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      key = line.substr(1, line.size() - 2);
    } else if (!line.empty() && (line.front() == '"' || line.front() == '@')) {
      // Named values start with a quote and a key's default value with '@', which leaves out the
      // export's heading and blank lines. The quotes stay in the result.
      values.insert(key + "\\" + line);
    }
  }
}

}  // namespace

std::filesystem::path ReleaseMsi() {
  const char* overridden = std::getenv("PINEWINK_RELEASE_MSI");
  std::filesystem::path msi;
  // An override that is set but empty counts as not set.
  if (overridden && *overridden) {
    msi = overridden;
  } else {
    msi = PINEWINK_RELEASE_ZIP_DEFAULT;
    msi.replace_extension(".msi");
  }
  if (!std::filesystem::exists(msi)) {
    throw std::runtime_error(msi.string() + " is missing: make it with scripts/package");
  }
  return msi;
}

void BuildInstaller(const std::filesystem::path& releaseZip, const std::string& version,
                    const std::filesystem::path& out) {
  // Must live until build-msi has ended, since its folder is the input. The icon is added to that
  // folder because build-msi gets no other source folder.
  UnpackedRelease files(releaseZip);
  std::filesystem::copy_file(Win32Bin().parent_path() / "art" / "generated" / "MAINICON.ico",
                             files.Folder() / "pinewink.ico");
  const CommandResult built =
      Run({(SourceDir() / "packaging" / "windows" / "build-msi").string(), files.Folder().string(),
           version, kSupportSite, out.string()},
          120s);
  if (!built.Succeeded()) {
    throw std::runtime_error("build-msi failed for " + version + ": " + built.out + built.err);
  }
}

// A nonzero exit status is returned, not thrown, so a test can examine a refused installation;
// only a timeout throws.
int Msiexec(const std::string& action, const std::filesystem::path& msi,
            const std::string& property) {
  std::vector<std::string> argv{"wine", "msiexec", action, WindowsPath(msi), "/qn"};
  if (!property.empty()) argv.push_back(property);
  const CommandResult done = Run(argv, 180s);
  if (done.timedOut) throw std::runtime_error(CommandLine(argv) + " did not end in time");
  return done.exitCode;
}

std::optional<std::string> ShortcutTarget(const std::filesystem::path& link) {
  // A shell link: a 76-byte header (its flags at 20), then the optional target ID list (its
  // size first), then the LinkInfo, whose local base path is an ANSI string at an offset it
  // gives (at 16 within it).
  const std::vector<unsigned char> bytes = ReadBytes(link);
  // Each read is checked against the file's size, and u32 goes through here twice, so a truncated
  // link throws instead of reading past the end.
  auto u16 = [&](size_t at) {
    if (at + 2 > bytes.size()) throw std::runtime_error("short shell link " + link.string());
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8);
  };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < 76 || u32(0) != 76) throw std::runtime_error("not a shell link: " + link.string());
  const uint32_t flags = u32(20);
  size_t at = 76;
  // The list's size does not include its own two bytes: a list of 100 bytes puts the next part at
  // 76 + 2 + 100 = 178.
  if (flags & 0x1) at += 2 + u16(at);     // HasLinkTargetIDList
  if (!(flags & 0x2)) return std::nullopt;  // HasLinkInfo
  const size_t info = at;
  if (!(u32(info + 8) & 0x1)) return std::nullopt;  // VolumeIDAndLocalBasePath
  std::string path;
  // The path's offset counts from the start of the LinkInfo, not of the file; the string ends at
  // its zero byte.
  for (size_t i = info + u32(info + 16); i < bytes.size() && bytes[i]; ++i) {
    path += static_cast<char>(bytes[i]);
  }
  return path;
}

std::set<std::string> RegistryValues() {
  ScratchFolder scratch(ArtifactDir() / "registry-export");
  std::set<std::string> values;
  for (const char* branch : {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE\\Software"}) {
    const std::filesystem::path file = scratch.Path() / "branch.reg";
    // Both branches use the same file name, so the earlier export is removed before the next is
    // written.
    std::filesystem::remove(file);
    const CommandResult exported = Run({"wine", "reg", "export", branch, WindowsPath(file), "/y"});
    if (!exported.Succeeded()) {
      throw std::runtime_error(std::string("reg export ") + branch + " failed: " + exported.err);
    }
    CollectValues(file, values);
  }
  return values;
}

std::set<std::string> DriveCEntries() {
  const std::filesystem::path driveC = DriveC();
  std::set<std::string> entries;
  // By default the iterator lists links to folders without entering them, so what lies behind a
  // link in the prefix is not walked.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(driveC)) {
    entries.insert(entry.path().lexically_relative(driveC).string());
  }
  return entries;
}

std::set<std::string> UninstallEntry(const std::string& name, int* entries) {
  std::set<std::string> found;
  int count = 0;
  for (const char* root : {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}) {
    const std::string uninstall =
        std::string(root) + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    const CommandResult listing = Run({"wine", "reg", "query", uninstall, "/s"});
    // Blocks of "HKEY_...\{code}" followed by "    Name    REG_TYPE    data" lines.
    std::set<std::string> block;
    // Ends the block gathered so far. It runs at each key line and once after the last line, as
    // nothing else marks a block's end. When several entries match, the last one found is returned
    // while the count covers them all.
    auto close = [&] {
      if (block.count("DisplayName=" + name)) {
        ++count;
        found = block;
      }
      block.clear();
    };
    std::string line;
    // The added newline makes sure a last line without one is still handled.
    for (char c : listing.out + "\n") {
      if (c == '\r') continue;
      if (c != '\n') {
        line += c;
        continue;
      }
      if (line.rfind("HKEY_", 0) == 0) {
        close();
      } else if (line.rfind("    ", 0) == 0) {
        const std::string rest = line.substr(4);
        const size_t type = rest.find("    REG_");
        if (type != std::string::npos) {
          // For "DisplayName    REG_SZ    Foo", type is 11, the search from 15 finds the second
          // gap at 21, and the data starts at 25, giving "DisplayName=Foo".
          const size_t data = rest.find("    ", type + 4);
          block.insert(rest.substr(0, type) + "=" +
                       (data == std::string::npos ? "" : rest.substr(data + 4)));
        }
      }
      line.clear();
    }
    close();
  }
  if (entries) *entries = count;
  return found;
}

}  // namespace e2e
