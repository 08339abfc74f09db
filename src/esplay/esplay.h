// esplay's whole run, once the platform's entry point has the arguments as UTF-8.
#pragma once

#include <string>
#include <vector>

namespace esplay {

// The arguments after the program's name; returns the exit status.
int RunEsplay(const std::vector<std::string>& args);

}  // namespace esplay
