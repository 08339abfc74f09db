// The engine entries of a recording module, the 34 and the optional ones: each logs its call
// with its arguments and gives the answer the test scripted (success by default).
#include <algorithm>
#include <cstring>

#include "recording_state.h"

using namespace recording_module;

namespace {

// Takes arguments already formatted by Arg, so one helper serves numbers and names alike. The call
// is logged before the answer is looked up, so a call scripted to fail still shows in the log.
ESBool Setting(const char* entry, const std::string& handle, const std::string& value) {
  Log(entry, handle, value);
  return Answer(entry);
}

ESBool Action(const char* entry, ESHandle h) {
  Log(entry, Arg(h));
  return Answer(entry);
}

// The two-call text query, with the misbehaviours a test can ask for.
ESBool Text(const char* entry, const char* defaultText, char* buffer, int32_t* length) {
  State& state = TheState();
  // The buffer is logged by presence and the length by its value on entry, so fetching "Recording
  // engine" with room for its terminator reads ESGetName(buf,17). Logging comes before the null
  // check below, so a call without a length is recorded too.
  Log(entry, buffer ? std::string("buf") : std::string("null"),
      length ? Arg(*length) : std::string("null"));
  // Looked up with find, not operator[], which would insert an empty text and hide the default
  // from then on.
  const auto found = state.texts.find(entry);
  const std::string text = found == state.texts.end() ? defaultText : found->second;
  const auto faultFound = state.textFaults.find(entry);
  const int32_t fault =
      faultFound == state.textFaults.end() ? RECORDING_TEXT_OK : faultFound->second;
  if (!length) return 0;
  const int32_t textLength = static_cast<int32_t>(text.size());

  // Without a buffer this is the length query; the length reported leaves out the terminator, so
  // the caller has to add one.
  if (!buffer) {
    switch (fault) {
      case RECORDING_TEXT_FIRST_CALL_FAILS:
        *length = textLength;
        return 0;
      case RECORDING_TEXT_LENGTH_TOO_BIG:
        *length = 64 * 1024 + 1;
        return 1;
      case RECORDING_TEXT_LENGTH_NEGATIVE:
        *length = -1;
        return 1;
      // The caller's variable keeps whatever it held before the call.
      case RECORDING_TEXT_LENGTH_UNTOUCHED:
        return 1;
      // Also taken by the faults that belong to the second call, so that the caller gets a good
      // length and goes on to make that call.
      default:
        *length = textLength;
        return 1;
    }
  }
  if (fault == RECORDING_TEXT_SECOND_CALL_FAILS) return 0;
  if (fault == RECORDING_TEXT_NO_TERMINATOR) {
    // Every byte of the capacity written, the last one not a terminator.
    std::memset(buffer, '#', static_cast<size_t>(*length));
    // With "1.0" and a capacity of 4 the buffer ends up as "1.0#"; a smaller capacity cuts the
    // text.
    std::memcpy(buffer, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(*length)));
    return 1;
  }
  // "1.0" needs a capacity of at least 4.
  if (*length < textLength + 1) return 0;  // too small: write nothing
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}

}  // namespace

extern "C" {

// The result is fixed when the variant is built; SetResult does not change it.
ESHandle ES_CALL ESInitModule(void) {
  Log("ESInitModule");
#ifdef RECORDING_INIT_RETURNS_ZERO
  return 0;
#else
  return RECORDING_HANDLE;
#endif
}

// The handle is logged but not compared with RECORDING_HANDLE, here and in the other entries, so a
// test checks it in the log.
ESBool ES_CALL ESDeInitModule(ESHandle h) {
  return Action("ESDeInitModule", h);
}

// The callbacks are stored before the answer is given, so they are replaced even when the call is
// scripted to fail. A null callback clears the one before it.
ESBool ES_CALL ESSetOutCB(ESHandle h, ESOutputDataProc data, ESOutputActionProc action,
                          void* user) {
  Log("ESSetOutCB", Arg(h), PresenceArg(data), PresenceArg(action), PointerArg(user));
  State& state = TheState();
  state.outputData = data;
  state.outputAction = action;
  state.outputUser = user;
  return Answer("ESSetOutCB");
}

// As with ESSetOutCB, the whole set and its user pointer are replaced together, whatever the
// answer.
ESBool ES_CALL ESSetInCB(ESHandle h, ESInputOpenProc open, ESInputCloseProc close,
                         ESInputGetSizeProc getSize, ESInputSeekProc seek, ESInputReadProc read,
                         void* user) {
  Log("ESSetInCB", Arg(h), PresenceArg(open), PresenceArg(close), PresenceArg(getSize),
      PresenceArg(seek), PresenceArg(read), PointerArg(user));
  State& state = TheState();
  state.inputOpen = open;
  state.inputClose = close;
  state.inputGetSize = getSize;
  state.inputSeek = seek;
  state.inputRead = read;
  state.inputUser = user;
  return Answer("ESSetInCB");
}

ESBool ES_CALL ESSetPriority(ESHandle h, int32_t level) {
  return Setting("ESSetPriority", Arg(h), Arg(level));
}

ESBool ES_CALL ESGetName(char* buffer, int32_t* length) {
  return Text("ESGetName", RECORDING_NAME, buffer, length);
}
ESBool ES_CALL ESGetExts(char* buffer, int32_t* length) {
  return Text("ESGetExts", RECORDING_EXTS, buffer, length);
}
ESBool ES_CALL ESGetAbout(char* buffer, int32_t* length) {
  return Text("ESGetAbout", RECORDING_ABOUT, buffer, length);
}
ESBool ES_CALL ESGetVersion(char* buffer, int32_t* length) {
  return Text("ESGetVersion", RECORDING_VERSION, buffer, length);
}

// Returns what the test set, ES_MODE_CLOSED at first. ESPlay, ESPause and ESStop do not move it,
// so a test calls SetMode before the player looks.
int32_t ES_CALL ESGetPlayerMode(ESHandle h) {
  Log("ESGetPlayerMode", Arg(h));
  return TheState().mode;
}

// The name is only logged, quoted; no file is opened, so the path need not exist.
ESBool ES_CALL ESSetInputName(ESHandle h, const char* name) {
  return Setting("ESSetInputName", Arg(h), Arg(name));
}
ESBool ES_CALL ESSetInputMode(ESHandle h, int32_t mode) {
  return Setting("ESSetInputMode", Arg(h), Arg(mode));
}
ESBool ES_CALL ESSetOutputMode(ESHandle h, int32_t mode) {
  return Setting("ESSetOutputMode", Arg(h), Arg(mode));
}
ESBool ES_CALL ESSetOutputName(ESHandle h, const char* name) {
  return Setting("ESSetOutputName", Arg(h), Arg(name));
}
ESBool ES_CALL ESSetDevNum(ESHandle h, int32_t device) {
  return Setting("ESSetDevNum", Arg(h), Arg(device));
}
ESBool ES_CALL ESSetOutputDev(ESHandle h, const char* device) {
  return Setting("ESSetOutputDev", Arg(h), Arg(device));
}

// Logs for itself because Setting has room for only one value beside the handle.
ESBool ES_CALL ESSetBuffers(ESHandle h, int32_t count, int32_t bytes) {
  Log("ESSetBuffers", Arg(h), Arg(count), Arg(bytes));
  return Answer("ESSetBuffers");
}

ESBool ES_CALL ESSetLimits(ESHandle h, int32_t startMs, int32_t endMs) {
  Log("ESSetLimits", Arg(h), Arg(startMs), Arg(endMs));
  return Answer("ESSetLimits");
}

ESBool ES_CALL ESOpen(ESHandle h) {
  return Action("ESOpen", h);
}
ESBool ES_CALL ESInitStream(ESHandle h) {
  return Action("ESInitStream", h);
}
ESBool ES_CALL ESPlay(ESHandle h) {
  return Action("ESPlay", h);
}
ESBool ES_CALL ESStop(ESHandle h) {
  return Action("ESStop", h);
}
ESBool ES_CALL ESPause(ESHandle h) {
  return Action("ESPause", h);
}
ESBool ES_CALL ESResume(ESHandle h) {
  return Action("ESResume", h);
}
ESBool ES_CALL ESClose(ESHandle h) {
  return Action("ESClose", h);
}

// The position stays at 1234 whatever ESSetPos was given, so seeks are checked in the log: one
// second forward is ESSetPos(42,2234). The value is written even when the answer is a failure.
ESBool ES_CALL ESGetPos(ESHandle h, int32_t* ms) {
  Log("ESGetPos", Arg(h));
  if (ms) *ms = RECORDING_POSITION_MS;
  return Answer("ESGetPos");
}

ESBool ES_CALL ESSetPos(ESHandle h, int32_t ms) {
  return Setting("ESSetPos", Arg(h), Arg(ms));
}

ESBool ES_CALL ESGetSize(ESHandle h, int32_t* ms) {
  Log("ESGetSize", Arg(h));
  if (ms) *ms = RECORDING_SIZE_MS;
  return Answer("ESGetSize");
}

// Each pointer is tested on its own, so a caller may pass null for the values it does not want.
ESBool ES_CALL ESGetInfo1(ESHandle h, int32_t* rate, int32_t* channels, int32_t* bitrate) {
  Log("ESGetInfo1", Arg(h));
  if (rate) *rate = RECORDING_RATE;
  if (channels) *channels = RECORDING_CHANNELS;
  if (bitrate) *bitrate = RECORDING_BITRATE;
  return Answer("ESGetInfo1");
}

ESBool ES_CALL ESGetInfo2(ESHandle h, int32_t* version, int32_t* layer, int32_t* mode) {
  Log("ESGetInfo2", Arg(h));
  if (version) *version = RECORDING_MPEG_VERSION;
  if (layer) *layer = RECORDING_LAYER;
  if (mode) *mode = RECORDING_CHANNEL_MODE;
  return Answer("ESGetInfo2");
}

ESBool ES_CALL ESGetVolume(ESHandle h, int32_t* volume) {
  Log("ESGetVolume", Arg(h));
  if (volume) *volume = RECORDING_VOLUME;
  return Answer("ESGetVolume");
}

ESBool ES_CALL ESSetVolume(ESHandle h, int32_t volume) {
  return Setting("ESSetVolume", Arg(h), Arg(volume));
}

// The answer itself is the reply: 1 by default, and a scripted 0 says the volume cannot be set.
ESBool ES_CALL ESCanSetVolume(ESHandle h) {
  return Action("ESCanSetVolume", h);
}

// Reading the code does not clear it, and the read is logged as a call of its own.
int32_t ES_CALL ESLastError(ESHandle h) {
  Log("ESLastError", Arg(h));
  return TheState().lastError;
}

// A text like the four without a handle, set with RecSetText; none until then.
ESBool ES_CALL ESLastErrorReason(ESHandle, char* buffer, int32_t* length) {
  // The handle is left out of the log, which shows only the buffer and the length.
  return Text("ESLastErrorReason", "", buffer, length);
}

// Each field a text of its own, "ESGetTag<field>" for RecSetText ("ESGetTag0" the title);
// none until then.
ESBool ES_CALL ESGetTag(ESHandle, int32_t field, char* buffer, int32_t* length) {
  // The field becomes part of the name, so the log reads ESGetTag0(null,0), and texts and faults
  // are scripted for each field separately.
  const std::string entry = "ESGetTag" + std::to_string(field);
  return Text(entry.c_str(), "", buffer, length);
}

}  // extern "C"
