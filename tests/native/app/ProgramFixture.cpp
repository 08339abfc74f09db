/*
 * Runs the program for a test: art bytes answer its resource lookups, Start clears the unit
 * variables and builds the application, and the fixture's clicks then drive the ornament window.
 * Start has to run before the other helpers, which need its windows.
 */
#include "ProgramFixture.h"

#include "app/pinewink.h"
#include "art/Art.h"
#include "forms/Text.h"
#include "widgets/fcImageForm.h"

ProgramFixture::ProgramFixture() {
  sim.resources = [](const std::wstring& name) -> std::optional<std::vector<uint8_t>> {
    std::span<const uint8_t> bytes = art::Find(forms::ToUtf8(name));
    if (bytes.empty()) return std::nullopt;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  };
}

ProgramFixture::~ProgramFixture() {
  app.reset();
}

void ProgramFixture::Start(media::TMediaControls* controls) {
  // A new run of the program: its unit variables start at zero, as in a fresh process.
  TrackIndex = 0;
  TrackCount = 0;
  FailedInARow = 0;
  PlayingFolder = false;
  app = std::make_unique<forms::TApplication>(sim, L"pinewink");
  StartPinewink(*app, controls);
}

void ProgramFixture::Exit() {
  app.reset();
}

forms::sim::SimWindowPeer& ProgramFixture::Ornament() const {
  forms::sim::SimWindowPeer* w = sim.FindWindow(L"Pinewink Player 1.0");
  if (!w) throw std::logic_error("no ornament window");
  return *w;
}

forms::Point ProgramFixture::TreePoint() const {
  // Scans row by row from the top left and takes the first hit, because a fixed point could fall
  // outside the outline.
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 77; ++x) {
      if (Form1->fcImageForm1->HitTest({x, y})) return {x, y};
    }
  }
  throw std::logic_error("the tree has no pixel inside its outline");
}

void ProgramFixture::ChooseMenu(const std::wstring& caption) {
  // The choice is scripted first, since the click is the last step here.
  sim.ScriptMenuChoice(caption);
  Ornament().Click(forms::TMouseButton::mbRight, TreePoint());
}
