// Loads an engine module file and finds its entries by name.  The platform half (dlopen or
// LoadLibraryExW) lives in module_loader_posix.cpp / module_loader_win32.cpp; CMake picks one.
#pragma once

#include <memory>
#include <string>

namespace elsounds {

class LoadedModule {
 public:
  // Any entry point, before it is cast to its real type.  void(*)() converts to every function
  // pointer type without a cast-function-type warning.
  using EntryPoint = void (*)();

  // Loads the module named by pathToDLL: an absolute path as it is, any other path relative to
  // the folder of the running program, never through the system's search order (the current
  // folder or PATH could otherwise hand us a planted module).  nullptr when it cannot be loaded.
  static std::unique_ptr<LoadedModule> LoadBesideProgram(const std::string& pathToDLL);

  ~LoadedModule();  // unloads the module
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  EntryPoint Find(const char* name) const;  // nullptr when the module does not export it

 private:
  explicit LoadedModule(void* native) : native_(native) {}
  static std::unique_ptr<LoadedModule> LoadFullPath(const std::string& fullPath);

  void* native_;  // the dlopen handle or HMODULE
};

// The platform's path rules, exposed for the loader's own tests.
bool IsAbsoluteModulePath(const std::string& path);
std::string ProgramFolder();  // UTF-8, without a trailing separator; "" if it cannot be found
// Where LoadBesideProgram looks for pathToDLL; "" when there is no sensible place.
std::string ModuleLocation(const std::string& pathToDLL);

}  // namespace elsounds
