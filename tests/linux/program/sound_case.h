// What the cases that listen to the native program share: a desktop with a window manager, a
// scratch folder of music made for the case, the program started in the test's folder, the
// desktop's choosers driven by the keyboard, and the sink's recording read as tones.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "harness/desktop.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/sink_recorder.h"
#include "harness/typing.h"
#include "harness/wait.h"
#include "native_pinewink.h"

namespace linux_e2e {

using e2e::WaitForTones;

class SoundCase : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_SOUND();
    display_ = std::make_unique<X11Windows>();
    windowManager_ = std::make_unique<WindowManager>();
    e2e::xdo::MoveTo({2, 2});
    music_ = std::make_unique<e2e::ScratchFolder>(ArtifactDir() / "music");
  }

  void TearDown() override {
    program_.reset();
    windowManager_.reset();
  }

  // Started in the music's folder, where the open dialog then starts.
  NativePinewink& Start() {
    program_ = std::make_unique<NativePinewink>(*display_, music_->Path());
    return *program_;
  }

  // Types a path into the desktop's chooser (its location field) and confirms it.
  void EnterPath(unsigned long dialog, const std::filesystem::path& path) {
    e2e::xdo::Key("ctrl+l");
    e2e::xdo::Type(path.string());
    e2e::xdo::Key("Return");
    ASSERT_TRUE(program_->WaitForGone(dialog)) << "the chooser stayed open";
  }

  // "Play File" with this file chosen in the file chooser.
  void PlayFile(const std::filesystem::path& file) {
    program_->Choose(MenuItem::kPlayFile);
    const std::optional<unsigned long> dialog = program_->WaitForDialog("Open");
    ASSERT_TRUE(dialog) << "no file chooser opened";
    EnterPath(*dialog, file);
  }

  // "MusicBox" with this folder chosen in the folder chooser.
  void MusicBox(const std::filesystem::path& folder) {
    program_->Choose(MenuItem::kMusicBox);
    const std::optional<unsigned long> dialog = program_->WaitForDialog(kFolderBrowserCaption);
    ASSERT_TRUE(dialog) << "no folder chooser opened";
    EnterPath(*dialog, folder);
  }

  // Chooses "Stop Music" and returns when, in the recording, it was chosen; then records
  // long enough past it for a restart to have come, had one followed.
  double StopMusic(e2e::SinkRecorder& recorder) {
    const double stopAt = recorder.SoFar().Seconds();
    program_->Choose(MenuItem::kStopMusic);
    EXPECT_TRUE(e2e::WaitUntil([&] { return recorder.SoFar().Seconds() >= stopAt + 2.5; }))
        << "the sink recording stalled";
    return stopAt;
  }

  std::unique_ptr<X11Windows> display_;
  std::unique_ptr<WindowManager> windowManager_;
  std::unique_ptr<e2e::ScratchFolder> music_;
  std::unique_ptr<NativePinewink> program_;
};

}  // namespace linux_e2e
