#include "engine/handle_table.h"

namespace elamp {

ESHandle HandleTable::Add(std::shared_ptr<EnginePlayer> player) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Handles are not reused soon, so a stale handle finds nothing rather than a newer player.
  ESHandle handle = next_++;
  while (handle == 0 || players_.count(handle)) handle = next_++;
  players_.emplace(handle, std::move(player));
  return handle;
}

std::shared_ptr<EnginePlayer> HandleTable::Find(ESHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = players_.find(handle);
  return it == players_.end() ? nullptr : it->second;
}

std::shared_ptr<EnginePlayer> HandleTable::Remove(ESHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = players_.find(handle);
  if (it == players_.end()) return nullptr;
  std::shared_ptr<EnginePlayer> player = std::move(it->second);
  players_.erase(it);
  return player;
}

HandleTable& Handles() {
  // Never destroyed: a module unloaded at process exit must not tear down players whose threads
  // the host failed to end; ESDeInitModule is the way to free them.
  static HandleTable* table = new HandleTable;
  return *table;
}

}  // namespace elamp
