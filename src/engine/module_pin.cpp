#include "engine/module_pin.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace elamp {

void KeepModuleLoaded() {
  // Found by an address inside it; linked into a program instead of a module, this pins the
  // program, which is harmless.
  static const bool pinned = [] {
#ifdef _WIN32
    HMODULE self = nullptr;
    return GetModuleHandleExW(
               GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
               reinterpret_cast<LPCWSTR>(&KeepModuleLoaded), &self) != 0;
#else
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&KeepModuleLoaded), &info) || !info.dli_fname) return false;
    // The reference this takes is never given back.
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
#endif
  }();
  (void)pinned;
}

}  // namespace elamp
