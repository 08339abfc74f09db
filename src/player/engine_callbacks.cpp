#include "player/engine_callbacks.h"

#include "player/ElSounds.h"

namespace elsounds {
namespace {

// The callbacks run on the engine's playback thread, inside the module's C frames: an exception
// must not cross them, and an unattached event means the engine gets "failed", as it would
// from a handler that refused.
template <typename Handler>
ESBool Forward(void* user, Handler handler) {
  if (!user) return 0;
  try {
    return handler(*static_cast<TElPlayer*>(user)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

ESBool ES_CALL OutputData(void* user, const void* pcm, int32_t bytes) {
  return Forward(user, [&](TElPlayer& p) { return p.OnOutput && p.OnOutput(pcm, bytes); });
}

ESBool ES_CALL OutputAction(void* user, int32_t action, int32_t rate, int32_t channels,
                            int32_t bitsPerSample) {
  return Forward(user, [&](TElPlayer& p) {
    switch (action) {
      case ES_OUTPUT_ACTION_INIT:
        return p.OnOutputInit && p.OnOutputInit(rate, channels, bitsPerSample);
      case ES_OUTPUT_ACTION_DONE:
        return p.OnOutputDone && p.OnOutputDone();
      default:
        return false;  // an action this player does not know
    }
  });
}

ESBool ES_CALL InputOpen(void* user) {
  return Forward(user, [](TElPlayer& p) { return p.OnInputOpen && p.OnInputOpen(); });
}

ESBool ES_CALL InputClose(void* user) {
  return Forward(user, [](TElPlayer& p) { return p.OnInputClose && p.OnInputClose(); });
}

ESBool ES_CALL InputGetSize(void* user, int32_t* bytes) {
  return Forward(
      user, [&](TElPlayer& p) { return bytes && p.OnInputGetSize && p.OnInputGetSize(*bytes); });
}

ESBool ES_CALL InputSeek(void* user, int32_t offset) {
  return Forward(user, [&](TElPlayer& p) { return p.OnInputSeek && p.OnInputSeek(offset); });
}

ESBool ES_CALL InputRead(void* user, void* buffer, int32_t bytes, int32_t* bytesRead) {
  return Forward(user, [&](TElPlayer& p) {
    return bytesRead && p.OnInputRead && p.OnInputRead(buffer, bytes, *bytesRead);
  });
}

}  // namespace

const EngineCallbacks& PlayerCallbacks() {
  static const EngineCallbacks callbacks = {OutputData,   OutputAction, InputOpen, InputClose,
                                            InputGetSize, InputSeek,    InputRead};
  return callbacks;
}

}  // namespace elsounds
