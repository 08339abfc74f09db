// Waiting on a condition with a generous deadline instead of sleeping a fixed time: the test
// goes on as soon as the condition holds, and a slow machine only makes it slower, not red.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

namespace e2e {

using namespace std::chrono_literals;

// Long enough for a loaded CI machine; a passing test never waits for it.
inline constexpr std::chrono::milliseconds kDeadline = 30s;

// Polls the condition (often at first, then every 100 ms) until it holds; false if the deadline
// passed first.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = kDeadline);

// A file exists and is not empty.
bool WaitForFile(const std::filesystem::path& file, std::chrono::milliseconds deadline = kDeadline);

}  // namespace e2e
