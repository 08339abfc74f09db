// An engine module file that must never be loaded: planted where a library search would find
// it (the current folder, beside a link to the program), it leaves "<its own path>.loaded"
// the moment anything loads it.
#include <dlfcn.h>

#include <fstream>
#include <string>

namespace {

void MarkLoaded() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&MarkLoaded), &info) || !info.dli_fname) return;
  std::ofstream(std::string(info.dli_fname) + ".loaded") << "loaded\n";
}

[[gnu::constructor]] void OnLoad() {
  MarkLoaded();
}

}  // namespace
