// winmm (waveOut) and dsound (DirectSound) are loaded at the first device output, not with the
// module: a program that loads the engine as it starts would otherwise wait for both libraries and
// the half a dozen they bring before its window shows, and most of its runs may never play.
//
// Each library is loaded once per process, from the system folder only, and stays loaded: the
// device threads they start run their code after an output has closed, and the module may not
// free libraries while it is itself being unloaded.
#pragma once

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>
// clang-format on

#include <string>

namespace elamp {

struct WaveOutApi {
  decltype(&::waveOutGetNumDevs) getNumDevs = nullptr;
  decltype(&::waveOutGetDevCapsW) getDevCaps = nullptr;
  decltype(&::waveOutOpen) open = nullptr;
  decltype(&::waveOutPrepareHeader) prepareHeader = nullptr;
  decltype(&::waveOutUnprepareHeader) unprepareHeader = nullptr;
  decltype(&::waveOutWrite) write = nullptr;
  decltype(&::waveOutReset) reset = nullptr;
  decltype(&::waveOutPause) pause = nullptr;
  decltype(&::waveOutRestart) restart = nullptr;
  decltype(&::waveOutGetPosition) getPosition = nullptr;
  decltype(&::waveOutClose) close = nullptr;
  decltype(&::waveOutGetErrorTextW) getErrorText = nullptr;
};

struct DirectSoundApi {
  decltype(&::DirectSoundEnumerateW) enumerate = nullptr;
  decltype(&::DirectSoundCreate8) create = nullptr;
};

// Loaded and bound by the first caller (any thread); an EngineError(ES_ERR_OUTPUT) when the
// library or one of its entries cannot be had, with the system's reason.
const WaveOutApi& WaveOutLibrary();
const DirectSoundApi& DirectSoundLibrary();

// For tests that need a device which misbehaves on cue: from now on the outputs call these
// entries (which may wrap the system's) instead of the system's; nullptr goes back to them.
// Called while no output is open.
void UseWaveOutEntries(const WaveOutApi* entries);
void UseDirectSoundEntries(const DirectSoundApi* entries);

// "<doing>: <waveOut's words for result>", or its number where it has none.
std::string WaveOutReason(const WaveOutApi& api, const std::string& doing, MMRESULT result);

}  // namespace elamp
