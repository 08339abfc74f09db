// Which device a Windows output opens, as ESSetOutputDev and ESSetDevNum ask for it, among the
// devices the system lists: waveOut's by id, DirectSound's in the order it enumerates them.
// Both outputs choose the same way.
#pragma once

#ifdef _WIN32
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/output.h"

namespace elamp {

// A device name, when given, wins: the listed device of that name, in any case.  Otherwise 0 is
// the system's default (nothing) and n >= 1 the n-th listed device.  Raises
// EngineError(ES_ERR_OUTPUT) for a name or a number that lists no device.  listNames is asked
// only when the choice needs the list; an entry it leaves empty (a device that could not be
// asked for its name) matches no name.
std::optional<size_t> ChooseListedDevice(
    const OutputSettings& settings, const std::function<std::vector<std::wstring>()>& listNames);

}  // namespace elamp
#endif
