// dlopen of a full path: a name with a slash is never looked up in LD_LIBRARY_PATH or the
// system folders.
#include <dlfcn.h>
#include <unistd.h>

#include <vector>

#include "player/module_loader.h"

namespace elsounds {

bool IsAbsoluteModulePath(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

std::string ProgramFolder() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return "";
    if (static_cast<size_t>(length) < buffer.size()) {
      const std::string exe(buffer.data(), static_cast<size_t>(length));
      const size_t slash = exe.rfind('/');
      return slash == std::string::npos ? "" : exe.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);  // the path may have been cut short
  }
}

std::unique_ptr<LoadedModule> LoadedModule::LoadFullPath(const std::string& fullPath) {
  void* handle = dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  return std::unique_ptr<LoadedModule>(new LoadedModule(handle));
}

LoadedModule::~LoadedModule() {
  dlclose(native_);
}

LoadedModule::EntryPoint LoadedModule::Find(const char* name) const {
  // POSIX guarantees that a dlsym result converts to a function pointer.
  return reinterpret_cast<EntryPoint>(dlsym(native_, name));
}

}  // namespace elsounds
