/*
 * Creates players owned by players_; the returned pointers survive that container's growth.
 */
#include "player/ElSounds.h"

namespace elsounds {

TElPlayer* TElPlayerMan::AddPlayer() {
  players_.push_back(std::make_unique<TElPlayer>());
  return players_.back().get();
}

}  // namespace elsounds
