// The Debian package as Debian's own tools judge it: lintian has nothing to say of it, it runs
// no maintainer script, and unpacked the way dpkg lays it out (dpkg -x) its manual pages render
// without a warning, esplay's page says what `esplay --help` says, and the AppStream metadata
// and the desktop entry validate against the unpacked tree.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness/desktop.h"
#include "harness/process.h"
#include "unpacked_package.h"

namespace linux_e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs of spaces as one, none at the ends.
std::string Collapsed(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

size_t Indent(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? line.size() : first;
}

// A line of a two-column list, "  Shift+Left, ,    seek 30 s back": the names before the first
// run of two spaces, and the rest.
std::pair<std::string, std::string> Columns(const std::string& line) {
  const size_t start = Indent(line);
  const size_t gap = line.find("  ", start);
  if (gap == std::string::npos) return {line.substr(start), ""};
  return {line.substr(start, gap - start), Collapsed(line.substr(gap))};
}

// "-h, --help" and "--out default|file:PATH|null" as the options they name.
std::set<std::string> OptionNames(const std::string& column) {
  std::set<std::string> names;
  std::istringstream in(column);
  for (std::string word; in >> word;) {
    if (word.back() == ',') word.pop_back();
    if (word.size() > 1 && word[0] == '-') names.insert(word);
  }
  return names;
}

// esplay's help, read as the lists it holds.
struct EsplayHelp {
  std::set<std::string> options;
  std::vector<std::pair<std::string, std::string>> keys;
  std::map<std::string, std::string> exitStatuses;
};

EsplayHelp ReadHelp(const std::string& help) {
  EsplayHelp read;
  enum { kUsage, kExitStatus, kKeys } part = kUsage;
  for (const std::string& line : Lines(help)) {
    if (line.rfind("Exit status:", 0) == 0) {
      part = kExitStatus;
    } else if (line.rfind("Keys", 0) == 0) {
      part = kKeys;
    } else if (line.rfind("  ", 0) == 0) {
      const auto [left, right] = Columns(line);
      if (part == kUsage && left[0] == '-') {
        for (const std::string& name : OptionNames(left)) read.options.insert(name);
      } else if (part == kExitStatus) {
        read.exitStatuses[left] = right;
      } else if (part == kKeys) {
        read.keys.emplace_back(left, right);
      }
    }
  }
  return read;
}

// The lines of one section of a page as man renders it, from under its heading to the next.
std::vector<std::string> Section(const std::string& page, const std::string& heading) {
  std::vector<std::string> lines;
  bool inside = false;
  for (const std::string& line : Lines(page)) {
    const bool isHeading = !line.empty() && line[0] != ' ';
    if (isHeading) inside = line == heading;
    if (inside && !isHeading) lines.push_back(line);
  }
  return lines;
}

// esplay's manual page, read as the same lists: the options as the tags of OPTIONS, the keys as
// the two columns of KEYS, each status of EXIT STATUS with its text joined from its lines.
EsplayHelp ReadPage(const std::string& page) {
  constexpr size_t kTagIndent = 7;
  EsplayHelp read;
  for (const std::string& line : Section(page, "OPTIONS"))
    if (Indent(line) == kTagIndent && line[kTagIndent] == '-')
      for (const std::string& name : OptionNames(line)) read.options.insert(name);
  for (const std::string& line : Section(page, "KEYS"))
    if (Indent(line) == kTagIndent && line.find("  ", kTagIndent) != std::string::npos)
      read.keys.push_back(Columns(line));
  std::string status;
  for (const std::string& line : Section(page, "EXIT STATUS")) {
    const size_t indent = Indent(line);
    if (indent == kTagIndent && std::isdigit(static_cast<unsigned char>(line[indent]))) {
      const auto [left, right] = Columns(line);
      status = left;
      read.exitStatuses[status] = right;
    } else if (indent > kTagIndent && indent < line.size() && !status.empty()) {
      read.exitStatuses[status] = Collapsed(read.exitStatuses[status] + " " + line);
    } else {
      status.clear();  // a blank line or a paragraph of the section's own
    }
  }
  return read;
}

std::string Described(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string text;
  for (const auto& [left, right] : pairs) text += "  " + left + " | " + right + "\n";
  return text;
}

std::string Described(const std::map<std::string, std::string>& statuses) {
  return Described(
      std::vector<std::pair<std::string, std::string>>(statuses.begin(), statuses.end()));
}

std::string Described(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += " " + name;
  return text;
}

class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ArtifactDir() / "root";
    ASSERT_TRUE(UnpackPackage(root_));
  }

  // The page as man renders it for an 80-column terminal, in plain ASCII.
  std::string Rendered(const fs::path& page) {
    const e2e::CommandResult man =
        e2e::Run({"env", "MANWIDTH=80", "LC_ALL=C", "man", "-l", page.string()});
    EXPECT_TRUE(man.Succeeded()) << man.err;
    return man.out;
  }

  fs::path root_;
};

// Every tag lintian knows, to the informational and pedantic ones (--display-info, --pedantic;
// the hardening tags are among them): a tag that has to stay is overridden, with its reason, in
// the package's override file, and is then not reported; an override left without its tag is.
TEST_F(DebianPackage, LintianHasNothingToSay) {
  const e2e::CommandResult lintian =
      e2e::Run({"lintian", "--display-info", "--pedantic", "--fail-on",
                "error,warning,info,pedantic", PINEWINK_DEB},
               600s);
  ASSERT_FALSE(lintian.timedOut);
  std::vector<std::string> tags;
  for (const std::string& line : Lines(lintian.out))
    if (line.size() > 2 && line[1] == ':' && line[0] != 'N') tags.push_back(line);
  EXPECT_TRUE(tags.empty()) << lintian.out;
  EXPECT_EQ(lintian.exitCode, 0) << lintian.out << lintian.err;
}

// A postrm (even one that does nothing) or a conffile keeps a removed package in state rc until
// it is purged; the package needs neither, nor any other script.
TEST_F(DebianPackage, HoldsNoMaintainerScriptAndNoConffile) {
  const fs::path control = ArtifactDir() / "control";
  fs::remove_all(control);
  const e2e::CommandResult extracted =
      e2e::Run({"dpkg-deb", "--control", PINEWINK_DEB, control.string()});
  ASSERT_TRUE(extracted.Succeeded()) << extracted.err;
  std::set<std::string> members;
  for (const auto& entry : fs::directory_iterator(control))
    members.insert(entry.path().filename().string());
  EXPECT_EQ(members, (std::set<std::string>{"control", "md5sums"})) << Described(members);
}

// dpkg's own round trip, into a database and a root of the test's own (no script could run
// there: the root holds no shell): removed, the package is gone, not kept in state rc (config
// files left) waiting for a purge.
TEST_F(DebianPackage, RemovingItLeavesNothingForAPurge) {
  const fs::path scratch = ArtifactDir() / "dpkg";
  fs::remove_all(scratch);
  const fs::path admin = scratch / "var/lib/dpkg";
  fs::create_directories(admin / "updates");
  fs::create_directories(admin / "info");
  std::ofstream(admin / "status").flush();
  // The libraries it depends on are not in this database.
  const std::vector<std::string> dpkg = {"dpkg",
                                         "--admindir=" + admin.string(),
                                         "--instdir=" + scratch.string(),
                                         "--log=" + (scratch / "dpkg.log").string(),
                                         "--force-not-root",
                                         "--force-depends"};
  auto run = [&](std::vector<std::string> args) {
    std::vector<std::string> argv = dpkg;
    argv.insert(argv.end(), args.begin(), args.end());
    return e2e::Run(argv, 120s);
  };
  const e2e::CommandResult installed = run({"--install", PINEWINK_DEB});
  ASSERT_TRUE(installed.Succeeded()) << installed.out << installed.err;
  ASSERT_TRUE(fs::is_regular_file(scratch / "usr/lib/pinewink/elamp.esp"));
  const e2e::CommandResult removed = run({"--remove", "pinewink"});
  ASSERT_TRUE(removed.Succeeded()) << removed.out << removed.err;
  const e2e::CommandResult state = e2e::Run({"dpkg-query", "--admindir=" + admin.string(), "-W",
                                             "-f", "${db:Status-Abbrev}", "pinewink"});
  EXPECT_FALSE(state.Succeeded()) << "dpkg still knows the package, in state " << state.out;
  EXPECT_FALSE(fs::exists(scratch / "usr/lib/pinewink"));
}

TEST_F(DebianPackage, ManualPagesRenderWithoutAWarning) {
  for (const char* name : {"pinewink", "esplay"}) {
    const fs::path page = root_ / "usr/share/man/man1" / (std::string(name) + ".1.gz");
    ASSERT_TRUE(fs::is_regular_file(page)) << page;
    const e2e::CommandResult man =
        e2e::Run({"env", "MANWIDTH=80", "man", "--warnings", "-l", page.string()});
    EXPECT_TRUE(man.Succeeded()) << name << ": " << man.err;
    EXPECT_EQ(man.err, "") << name << ": man's warnings";
    const std::vector<std::string> nameSection = Section(Rendered(page), "NAME");
    ASSERT_FALSE(nameSection.empty()) << name << ": no NAME section";
    EXPECT_EQ(Collapsed(nameSection[0]).rfind(std::string(name) + " - ", 0), 0u)
        << name << ": " << nameSection[0];
  }
}

// The options, the keys with what each does, and the exit statuses with their meanings are the
// same in the page as in the help of the esplay beside it (-h's and --help's), both ways round.
TEST_F(DebianPackage, EsplaysManualPageSaysWhatItsHelpSays) {
  const std::string esplay = (root_ / "usr/bin/esplay").string();
  const e2e::CommandResult help = e2e::Run({esplay, "--help"});
  ASSERT_TRUE(help.Succeeded()) << help.err;
  const e2e::CommandResult shortHelp = e2e::Run({esplay, "-h"});
  EXPECT_TRUE(shortHelp.Succeeded()) << shortHelp.err;
  EXPECT_EQ(shortHelp.out, help.out) << "-h and --help answer alike";
  const EsplayHelp fromHelp = ReadHelp(help.out);
  ASSERT_GE(fromHelp.options.size(), 5u) << help.out;
  ASSERT_GE(fromHelp.keys.size(), 5u) << help.out;
  ASSERT_EQ(fromHelp.exitStatuses.size(), 3u) << help.out;

  const std::string page = Rendered(root_ / "usr/share/man/man1/esplay.1.gz");
  const EsplayHelp fromPage = ReadPage(page);
  EXPECT_EQ(fromPage.options, fromHelp.options)
      << "page:" << Described(fromPage.options) << "\nhelp:" << Described(fromHelp.options);
  EXPECT_EQ(fromPage.keys, fromHelp.keys) << "page:\n"
                                          << Described(fromPage.keys) << "help:\n"
                                          << Described(fromHelp.keys);
  EXPECT_EQ(fromPage.exitStatuses, fromHelp.exitStatuses)
      << "page:\n"
      << Described(fromPage.exitStatuses) << "help:\n"
      << Described(fromHelp.exitStatuses);
}

// What a software centre and a desktop's menu read, checked by their own validators on the
// unpacked tree (which also finds the desktop entry the metadata names).  --no-net: the
// screenshot's address is not fetched (these machines have no internet).
TEST_F(DebianPackage, SoftwareCentreMetadataAndDesktopEntryValidate) {
  const struct {
    const char* what;
    std::vector<std::string> command;
    bool silentWhenValid;  // appstreamcli also prints its notes (I:) and a summary
  } validators[] = {
      {"metainfo",
       {"appstreamcli", "validate-tree", "--no-net", "--pedantic", root_.string()},
       false},
      {"desktop entry",
       {"desktop-file-validate", (root_ / "usr/share/applications/pinewink.desktop").string()},
       true},
  };
  ASSERT_TRUE(
      fs::is_regular_file(root_ / "usr/share/metainfo/example.pinewink.player.metainfo.xml"));
  for (const auto& validator : validators) {
    const e2e::CommandResult result = e2e::Run(validator.command, 120s);
    EXPECT_TRUE(result.Succeeded()) << validator.what << ":\n" << result.out << result.err;
    if (validator.silentWhenValid) {
      EXPECT_EQ(result.out + result.err, "") << validator.what;
    }
    for (const std::string& line : Lines(result.out + result.err)) {
      const std::string tag = Collapsed(line).substr(0, 2);
      EXPECT_TRUE(tag != "E:" && tag != "W:") << validator.what << ": " << line;
    }
  }
}

}  // namespace
}  // namespace linux_e2e
