/*
 * Brings the display to a known state before a case's first program and checks for leftover
 * windows afterwards. EnterStatedStart gives earlier processes time to end by themselves, then
 * terminates those that remain; WaitForQuietScreen polls TransientWindows until its listing is
 * empty.
 */
#include "harness/stated_start.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace e2e {

namespace {

// The popup menu, a dialog or message box, and the hint's bubble (a tool window of the program).
bool IsTransient(const WindowSummary& window) {
  return window.visible &&
         (window.className == "#32768" || window.className == "#32770" || window.toolWindow);
}

}  // namespace

void EnterStatedStart(Driver& driver, const std::string& exeName) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Remembers the test already prepared, so a second program in the same test does not end the
  // first. Outside a running test there is nothing to compare, and each call does the work.
  static const ::testing::TestInfo* stated = nullptr;
  if (test && test == stated) return;
  stated = test;

  xdo::MoveTo(kParkedPointer);
  const bool earlierGone = WaitUntil([&] { return driver.ProcessIds(exeName).empty(); }, 10s);
  if (earlierGone) return;
  for (unsigned pid : driver.ProcessIds(exeName)) {
    try {
      driver.Terminate(pid);
    } catch (const std::exception&) {
      // Ended in the meantime.
    }
  }
  // Terminate's outcome is judged here, by whether the processes are gone within the default
  // deadline.
  if (!WaitUntil([&] { return driver.ProcessIds(exeName).empty(); })) {
    throw std::runtime_error("an earlier " + exeName + " would not end");
  }
}

std::string TransientWindows(Driver& driver, unsigned pid) {
  std::string listing;
  for (const WindowSummary& window : driver.Windows(pid)) {
    if (IsTransient(window)) listing += window.className + " \"" + window.title + "\"\n";
  }
  return listing;
}

void WaitForQuietScreen(Driver& driver, unsigned pid, std::chrono::milliseconds deadline) {
  std::string up;
  // Each poll overwrites the listing, so the error names the windows seen last.
  if (WaitUntil([&] { return (up = TransientWindows(driver, pid)).empty(); }, deadline)) return;
  throw std::runtime_error("the program's transient windows stayed up:\n" + up);
}

}  // namespace e2e
