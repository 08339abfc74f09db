// The engine handles of the process. A handle stays valid until ESDeInitModule; an entry that is
// running on another thread keeps its player alive until it returns.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "elamp.h"
#include "engine/engine_player.h"

namespace elamp {

class HandleTable {
 public:
  // Returns the new handle (never 0).
  ESHandle Add(std::shared_ptr<EnginePlayer> player);
  std::shared_ptr<EnginePlayer> Find(ESHandle handle);
  // Removes and returns the player, or nullptr for an unknown handle.
  std::shared_ptr<EnginePlayer> Remove(ESHandle handle);

 private:
  std::mutex mutex_;
  std::unordered_map<ESHandle, std::shared_ptr<EnginePlayer>> players_;
  ESHandle next_ = 1;
};

// The process's one table.
HandleTable& Handles();

}  // namespace elamp
