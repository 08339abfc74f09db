/*
 * Turns the mode in the output settings into one opened output, chosen afresh on each call with no
 * state kept; in file mode the name decides between a WAV file and discarding the PCM.
 */
#include <cctype>

#include "engine/engine_error.h"
#include "engine/output.h"

namespace elamp {
namespace {

// Both spellings count on every platform; NUL matches in any case but only as the whole name, so
// "nul.wav" has seven characters and stays a WAV file.
bool IsNullDeviceName(const std::string& name) {
  if (name == "/dev/null") return true;
  if (name.size() != 3) return false;
  // The cast matters because toupper is undefined for negative char values, which UTF-8 bytes can
  // be.
  return std::toupper(static_cast<unsigned char>(name[0])) == 'N' &&
         std::toupper(static_cast<unsigned char>(name[1])) == 'U' &&
         std::toupper(static_cast<unsigned char>(name[2])) == 'L';
}

}  // namespace

std::unique_ptr<Output> OpenOutput(const OutputSettings& settings, const PcmFormat& format) {
  switch (settings.mode) {
#ifdef _WIN32
    case ES_OUTPUT_MMSYSTEM:
      return OpenWaveOutOutput(settings, format);
    case ES_OUTPUT_DIRECTSOUND:
      return OpenDirectSoundOutput(settings, format);
#else
    // One sound server plays both device modes.
    case ES_OUTPUT_MMSYSTEM:
    case ES_OUTPUT_DIRECTSOUND:
      return OpenPulseOutput(settings, format);
#endif
    case ES_OUTPUT_FILE:
      if (IsNullDeviceName(settings.name)) return OpenNullOutput(format);
      return OpenWavFileOutput(settings.name, format);
    case ES_OUTPUT_CALLBACK:
      return OpenCallbackOutput(settings.callbacks, format);
    default:
      throw EngineError(ES_ERR_NOT_IMPLEMENTED, "no such output mode");
  }
}

}  // namespace elamp
