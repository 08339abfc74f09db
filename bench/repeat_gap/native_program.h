// The native pinewink of a linux tree, handled as a user handles it on a bare test display: its
// menu opened on the tree and walked with the keyboard, the desktop's choosers given a path in
// their location field.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "harness/process.h"

namespace bench {

class NativeProgram {
 public:
  // The menu's items as the keyboard reaches them from no selection ("Down" once: "About").
  enum Item { kPlayFile = 2, kMusicBox = 3, kStopMusic = 4 };

  // Starts `program` in `workingDir` and waits for its tree window; throws if none appears.
  NativeProgram(const std::filesystem::path& program, const std::filesystem::path& workingDir,
                const std::filesystem::path& log);
  ~NativeProgram();

  void Choose(Item item);
  // "Play File" on this file, or "MusicBox" on this folder, through the desktop's chooser.
  void PlayFile(const std::filesystem::path& file);
  void MusicBox(const std::filesystem::path& folder);

 private:
  std::string WaitForWindow(const std::string& title);
  void EnterPath(const std::string& dialogTitle, const std::filesystem::path& path);

  std::unique_ptr<e2e::ChildProcess> process_;
  std::string tree_;
};

}  // namespace bench
