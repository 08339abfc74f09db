// The engine module's entry points as bound by a player, and the one rule for reading the
// success flags they return.
#pragma once

#include "elamp.h"
#include "player/ElSounds.h"

namespace elsounds {

struct TElPlayer::Entries {
#define ELSOUNDS_ENTRY_FIELD(result, name, params) name##Proc name = nullptr;
  ELAMP_ENTRIES(ELSOUNDS_ENTRY_FIELD)
  ELAMP_OPTIONAL_ENTRIES(ELSOUNDS_ENTRY_FIELD)  // nullptr when the module lacks one
#undef ELSOUNDS_ENTRY_FIELD
};

// Only the low 8 bits of a success flag count: a module may leave garbage above them.
inline bool EngineSucceeded(ESBool flag) {
  return (flag & 0xFF) != 0;
}

}  // namespace elsounds
