// What esplay asks of the system it runs on; one source file per platform answers.
#pragma once

#include <optional>
#include <string>

namespace esplay {

// The name of the output that takes sound and keeps nothing ("/dev/null", "NUL").
extern const char* const kNullDevice;

// Whether standard output is a terminal, where a progress line that rewrites itself is welcome.
bool StdoutIsTerminal();

// Why the file (UTF-8 name) cannot be opened for reading, in the system's words ("No such file
// or directory"), without a final full stop; nothing when it can.  The engine would only say
// that the input failed, which tells a user nothing about a name mistyped or a file locked away.
std::optional<std::string> WhyUnreadable(const std::string& file);

}  // namespace esplay
