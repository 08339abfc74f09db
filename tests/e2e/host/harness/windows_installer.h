// The installer that scripts/package writes beside the zip (pinewink-<version>-win32.msi), and
// what a test needs to see it as Windows' own tools do: msiexec under Wine, the shortcut it
// makes, the registry and the files of the prefix before and after.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace e2e {

// The MSI beside the release zip (PINEWINK_RELEASE_MSI overrides it).  Throws, saying how to make
// it, when it is not there.
std::filesystem::path ReleaseMsi();

// Builds the installer of the release's files for another version, as scripts/package builds the
// release's own (packaging/windows/build-msi): from the files of the zip and the program's icon.
void BuildInstaller(const std::filesystem::path& releaseZip, const std::string& version,
                    const std::filesystem::path& out);

// msiexec's exit status for "msiexec /i|/x MSI /qn ARGS..." in the current prefix.
int Msiexec(const std::string& action, const std::filesystem::path& msi,
            const std::string& property = {});

// The file a shell link (.lnk) points to, as the link holds it ("C:\...\pinewink.exe"); none
// when the link has no local path.
std::optional<std::string> ShortcutTarget(const std::filesystem::path& link);

// Every value of the prefix's registry that a program may write to, one "key\name=data" a line,
// as `reg export` gives them: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE\Software.  (The machine's
// System branch is left out: Wine rewrites its device entries whenever it starts.)
std::set<std::string> RegistryValues();

// Every file and folder under the prefix's drive C:, relative to it.
std::set<std::string> DriveCEntries();

// The values of the uninstall entry ("Apps & features") whose DisplayName is `name`, per user or
// per machine, as "Name=data" lines; empty when there is none.  `entries` counts the entries of
// that name.
std::set<std::string> UninstallEntry(const std::string& name, int* entries = nullptr);

}  // namespace e2e
