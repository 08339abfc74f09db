// The marker variant: loading it leaves "<its own path>.loaded", so a test can tell whether a
// planted copy was ever loaded, whatever became of the load afterwards.
#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace {

__attribute__((constructor)) void LeaveMark() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&LeaveMark), &info) || !info.dli_fname) return;
  if (std::FILE* mark = std::fopen((std::string(info.dli_fname) + ".loaded").c_str(), "w"))
    std::fclose(mark);
}

}  // namespace
