/*
 * Binds libpulse's entries at run time on the first call; later calls get the same table, or the
 * same failure, without another try.
 */
#include "engine/pulse_api.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace elamp {

const LoadedPulse& LoadPulse() {
  static PulseApi api;
  static LoadedPulse loaded;
  static std::once_flag once;
  std::call_once(once, [] {
    void* library = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      loaded.failure = why ? why : "libpulse.so.0 cannot be loaded";
      return;
    }
    auto bind = [library](auto& entry, const char* name) {
      entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
      if (!entry) loaded.failure = std::string("libpulse.so.0 lacks ") + name;
      return entry != nullptr;
    };
    bool complete = true;
// bind stands left of &&, so it still runs after a miss; with two entries missing, failure names
// the later one and api stays null.
#define ELAMP_PULSE_BIND(member, entry) complete = bind(api.member, #entry) && complete;
    ELAMP_PULSE_ENTRIES(ELAMP_PULSE_BIND)
#undef ELAMP_PULSE_BIND
    if (complete) loaded.api = &api;
  });
  return loaded;
}

}  // namespace elamp
