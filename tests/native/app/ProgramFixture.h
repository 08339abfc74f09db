// The program started on the sim backend, and the user's ways of acting on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main.h"
#include "forms/Application.h"
#include "forms/sim/SimBackend.h"

class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture();
  ~ProgramFixture() override;

  // The start-up sequence, as the program entry runs it before the message loop, with the
  // desktop's media controls if a test hands some.
  void Start(media::TMediaControls* controls = nullptr);
  // Ends the program as "Exit" does: the application and both windows are destroyed.
  void Exit();

  forms::sim::SimWindowPeer& Ornament() const;
  // A point on the tree (inside its outline), in the ornament's client coordinates.
  forms::Point TreePoint() const;
  // Right-clicks the tree and chooses the menu item with this caption.
  void ChooseMenu(const std::wstring& caption);

  forms::sim::SimBackend sim;
  std::unique_ptr<forms::TApplication> app;
};
