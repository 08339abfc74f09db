#include "player/module_loader.h"

namespace elsounds {

std::string ModuleLocation(const std::string& pathToDLL) {
  if (pathToDLL.empty()) return "";
  if (IsAbsoluteModulePath(pathToDLL)) return pathToDLL;
  const std::string folder = ProgramFolder();
  // Without the program's folder there is no safe place to look: refusing beats a bare name,
  // which the system would resolve through its search order.
  if (folder.empty()) return "";
  return folder + "/" + pathToDLL;
}

std::unique_ptr<LoadedModule> LoadedModule::LoadBesideProgram(const std::string& pathToDLL) {
  const std::string location = ModuleLocation(pathToDLL);
  if (location.empty()) return nullptr;
  return LoadFullPath(location);
}

}  // namespace elsounds
