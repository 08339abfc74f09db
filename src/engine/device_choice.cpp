/*
 * Resolves the output settings to a zero-based index into the caller's device list, or to nothing
 * for the default.
 */
#include "engine/device_choice.h"

#ifdef _WIN32
#include <cwchar>

#include "engine/engine_error.h"
#include "engine/wide_text.h"

namespace elamp {

std::optional<size_t> ChooseListedDevice(
    const OutputSettings& settings, const std::function<std::vector<std::wstring>()>& listNames) {
  if (!settings.device.empty()) {
    const std::wstring wanted = Widen(settings.device);
    const std::vector<std::wstring> names = listNames();
    // Of several devices with the same name, the first listed is chosen.
    for (size_t i = 0; i < names.size(); ++i)
      if (!names[i].empty() && _wcsicmp(names[i].c_str(), wanted.c_str()) == 0) return i;
    throw EngineError(ES_ERR_OUTPUT, "no device is named \"" + settings.device + "\"");
  }
  // Negative numbers also mean the default, and the list is not asked for.
  if (settings.deviceNumber <= 0) return std::nullopt;
  const size_t index = static_cast<size_t>(settings.deviceNumber - 1);
  // With two devices, number 2 gives index 1, while number 3 gives index 2 and raises.
  if (const size_t count = listNames().size(); index >= count)
    throw EngineError(ES_ERR_OUTPUT, "there is no device " + std::to_string(settings.deviceNumber) +
                                         ": the system has " + std::to_string(count));
  return index;
}

}  // namespace elamp
#endif
