// Keeping the module in memory for the rest of the process, for threads that outlive the handle
// that started them.
#pragma once

namespace elamp {

// From the first call on, releasing the module (FreeLibrary, dlclose) no longer unloads it.
void KeepModuleLoaded();

}  // namespace elamp
