#include <dlfcn.h>

#include "recording.h"

namespace recording {

std::string NativeBuildPath(const std::string& buildPath) {
  return buildPath;
}

void* OpenModuleFile(const std::string& path) {
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindExport(void* module, const char* name) {
  return dlsym(module, name);
}

void CloseModuleFile(void* module) {
  dlclose(module);
}

bool IsModuleLoaded(const std::string& path) {
  // RTLD_NOLOAD answers without loading, but takes a reference when the module is there.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!module) return false;
  dlclose(module);
  return true;
}

}  // namespace recording
