// Typing text as a user would, key by key on the test display (xdotool type): into whatever has
// the keyboard focus, e.g. a tree's type-ahead search.
#pragma once

#include <string>

namespace e2e::xdo {

void Type(const std::string& utf8);

}  // namespace e2e::xdo
