/*
 * Hands the outputs tables of function pointers for waveOut and DirectSound, so that neither
 * library is needed until one is asked for. Each accessor first looks for a replacement table and
 * returns it without touching the system library. Otherwise a one-time block loads the library and
 * binds its entries, and later calls reuse the outcome, whether that is the table or the failure
 * text.
 */
#include "engine/windows_audio_api.h"

#include <atomic>
#include <mutex>

#include "base/utf8.h"
#include "engine/engine_error.h"

namespace elamp {
namespace {

HMODULE LoadSystemLibrary(const wchar_t* name) {
  // No "cannot find" box from the system: the output reports the failure as its error code.
  DWORD previousMode = 0;
  // The mode belongs to this thread alone, so loads on other threads keep theirs; it is put back
  // only if it was really changed, since previousMode means nothing otherwise.
  const BOOL modeSet =
      SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  HMODULE library = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (modeSet) SetThreadErrorMode(previousMode, nullptr);
  return library;
}

// Why a library could not be had: the system's words for the load or the missing entry.
struct LoadFailure {
  std::string reason;
  void Note(const std::string& doing) {
    if (reason.empty()) reason = WindowsReason(doing, GetLastError());
  }
};

template <typename Entry>
bool Bind(HMODULE library, Entry& entry, const char* name) {
  // Through the generic function pointer type, which converts to any other without a warning.
  entry = reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
  return entry != nullptr;
}

// Only the pointer is kept, and an output holds a reference to the table for its whole life, so a
// replacement must outlive every output opened with it.
std::atomic<const WaveOutApi*> waveOutInstead{nullptr};
std::atomic<const DirectSoundApi*> directSoundInstead{nullptr};

}  // namespace

void UseWaveOutEntries(const WaveOutApi* entries) {
  waveOutInstead.store(entries);
}

void UseDirectSoundEntries(const DirectSoundApi* entries) {
  directSoundInstead.store(entries);
}

const WaveOutApi& WaveOutLibrary() {
  if (const WaveOutApi* instead = waveOutInstead.load()) return *instead;
  static WaveOutApi api;
  static bool loaded = false;
  static LoadFailure failure;
  static std::once_flag once;
  // A failed load is final for the process: the block returns normally, so call_once never runs it
  // again and each later call throws the same stored reason.
  std::call_once(once, [] {
    HMODULE winmm = LoadSystemLibrary(L"winmm.dll");
    // The chain stops at the first missing entry, so no further lookup overwrites the thread's
    // last error before Note reads it.
    loaded = winmm && Bind(winmm, api.getNumDevs, "waveOutGetNumDevs") &&
             Bind(winmm, api.getDevCaps, "waveOutGetDevCapsW") &&
             Bind(winmm, api.open, "waveOutOpen") &&
             Bind(winmm, api.prepareHeader, "waveOutPrepareHeader") &&
             Bind(winmm, api.unprepareHeader, "waveOutUnprepareHeader") &&
             Bind(winmm, api.write, "waveOutWrite") && Bind(winmm, api.reset, "waveOutReset") &&
             Bind(winmm, api.pause, "waveOutPause") && Bind(winmm, api.restart, "waveOutRestart") &&
             Bind(winmm, api.getPosition, "waveOutGetPosition") &&
             Bind(winmm, api.close, "waveOutClose") &&
             Bind(winmm, api.getErrorText, "waveOutGetErrorTextW");
    if (!loaded) failure.Note("loading winmm.dll");
  });
  if (!loaded) throw EngineError(ES_ERR_OUTPUT, failure.reason);
  return api;
}

const DirectSoundApi& DirectSoundLibrary() {
  if (const DirectSoundApi* instead = directSoundInstead.load()) return *instead;
  static DirectSoundApi api;
  static bool loaded = false;
  static LoadFailure failure;
  static std::once_flag once;
  std::call_once(once, [] {
    HMODULE dsound = LoadSystemLibrary(L"dsound.dll");
    loaded = dsound && Bind(dsound, api.enumerate, "DirectSoundEnumerateW") &&
             Bind(dsound, api.create, "DirectSoundCreate8");
    if (!loaded) failure.Note("loading dsound.dll");
  });
  if (!loaded) throw EngineError(ES_ERR_OUTPUT, failure.reason);
  return api;
}

std::string WaveOutReason(const WaveOutApi& api, const std::string& doing, MMRESULT result) {
  wchar_t words[MAXERRORLENGTH] = {};
  // A replacement table may leave getErrorText null; result 4 while opening the device then gives
  // "opening the device: error 4".
  if (api.getErrorText && api.getErrorText(result, words, MAXERRORLENGTH) == MMSYSERR_NOERROR &&
      words[0] != L'\0')
    return doing + ": " + base::ToUtf8(words);
  return doing + ": error " + std::to_string(result);
}

}  // namespace elamp
