// The program's compiled art, for code that cannot or need not go through the system's resources:
// the sim backend, the layouts (which store the outline) and the tests.
//
//   "BITMAP_1" .. "BITMAP_4"  the animation frames as packed DIBs (no file header), 6,088 bytes
//   "MAINICON"                the icon as .ico file bytes
//   "TREE_OUTLINE"            the outline blob: 32-bit byte count, then the RGNDATA block
//
// Names match without regard to case, as resource names do.  The bytes live for the whole
// program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace art {

// Empty for a name that is none of the above.
std::span<const uint8_t> Find(std::string_view name);

}  // namespace art
