// The module's C surface: each entry finds its handle, calls the player, and turns an
// EngineError (or a C++ failure) into a failed result plus the handle's last error. Nothing
// thrown ever crosses into the caller.
#include <string>
#include <system_error>

#include "elamp.h"
#include "engine/engine_error.h"
#include "engine/engine_player.h"
#include "engine/handle_table.h"
#include "engine/module_texts.h"

using elamp::EngineError;
using elamp::EnginePlayer;
using elamp::Failure;
using elamp::Handles;

namespace {

// Runs one action on the player behind a handle: 1 when the action returns, 0 when it throws or
// the handle is unknown. A thrown failure is kept as the player's last error, but an unknown
// handle leaves no trace, since there is no player to hold it.
template <typename Action>
ESBool WithPlayer(ESHandle h, Action&& action) {
  // This copy of the shared pointer is what keeps the player alive if another thread passes the
  // same handle to ESDeInitModule while the action runs.
  std::shared_ptr<EnginePlayer> player = Handles().Find(h);
  if (!player) return 0;
  Failure failure;
  try {
    action(*player);
    return 1;
  } catch (const std::system_error& error) {
    // A thread or a lock could not be had.
    failure = {ES_ERR_RESOURCES, error.code().message()};
  } catch (...) {
    // std::current_exception gives the exception only while it is being handled, so it becomes a
    // Failure here, and the recording below is shared by both handlers.
    failure = elamp::FailureOf(std::current_exception(), ES_ERR_INTERNAL);
  }
  player->RecordError(std::move(failure));
  return 0;
}

// A result address that is missing is refused like any other unusable argument.
template <typename T>
T& Require(T* out) {
  // This throws, so Require belongs inside an action given to WithPlayer, which catches the error
  // and records it.
  if (!out) throw EngineError(ES_ERR_NOT_IMPLEMENTED);
  return *out;
}

// Building a std::string from a null pointer is undefined, so null becomes empty here; the player
// cannot tell the two apart.
std::string TextOrEmpty(const char* text) {
  return text ? std::string(text) : std::string();
}

}  // namespace

extern "C" {

// A failure here has no handle that could carry an error, so the caller sees only 0, a value
// HandleTable::Add never gives out.
ESHandle ES_CALL ESInitModule(void) {
  try {
    return Handles().Add(std::make_shared<EnginePlayer>());
  } catch (...) {
    return 0;
  }
}

// The handle leaves the table before the shutdown starts, so later calls with it find nothing and
// a second ESDeInitModule returns 0. An entry still running elsewhere holds its own reference, so
// the player object is freed only when the last holder lets go.
ESBool ES_CALL ESDeInitModule(ESHandle h) {
  std::shared_ptr<EnginePlayer> player = Handles().Remove(h);
  if (!player) return 0;
  player->Shutdown();
  return 1;
}

ESBool ES_CALL ESSetOutCB(ESHandle h, ESOutputDataProc data, ESOutputActionProc action,
                          void* user) {
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetOutputCallbacks({data, action, user}); });
}

ESBool ES_CALL ESSetInCB(ESHandle h, ESInputOpenProc open, ESInputCloseProc close,
                         ESInputGetSizeProc getSize, ESInputSeekProc seek, ESInputReadProc read,
                         void* user) {
  return WithPlayer(h, [&](EnginePlayer& p) {
    // The braces fill InputCallbacks by position, so this order must follow the order of its
    // fields. Missing callbacks are not refused here.
    p.SetInputCallbacks({open, close, getSize, seek, read, user});
  });
}

ESBool ES_CALL ESSetPriority(ESHandle h, int32_t level) {
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetPriority(level); });
}

// This query and the three after it take no handle: they work before ESInitModule, and a failure
// in them sets no last error.
ESBool ES_CALL ESGetName(char* buffer, int32_t* length) {
  return elamp::QueryText(elamp::kModuleName, buffer, length);
}

ESBool ES_CALL ESGetExts(char* buffer, int32_t* length) {
  return elamp::QueryText(elamp::kModuleExtensions, buffer, length);
}

ESBool ES_CALL ESGetAbout(char* buffer, int32_t* length) {
  return elamp::QueryText(elamp::kModuleAbout, buffer, length);
}

ESBool ES_CALL ESGetVersion(char* buffer, int32_t* length) {
  return elamp::QueryText(elamp::kModuleVersion, buffer, length);
}

// The mode has a value before the call because the result of WithPlayer is dropped: an unknown
// handle, or a failure while asking, reads as ES_MODE_CLOSED.
int32_t ES_CALL ESGetPlayerMode(ESHandle h) {
  int32_t mode = ES_MODE_CLOSED;
  WithPlayer(h, [&](EnginePlayer& p) { mode = p.Mode(); });
  return mode;
}

ESBool ES_CALL ESSetInputName(ESHandle h, const char* name) {
  // The text is copied inside the action, so that running out of memory for it is caught by
  // WithPlayer too. Capturing by reference is fine, as the action has ended when WithPlayer
  // returns.
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetInputName(TextOrEmpty(name)); });
}

ESBool ES_CALL ESSetInputMode(ESHandle h, int32_t mode) {
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetInputMode(mode); });
}

ESBool ES_CALL ESSetOutputMode(ESHandle h, int32_t mode) {
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetOutputMode(mode); });
}

ESBool ES_CALL ESSetOutputName(ESHandle h, const char* name) {
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetOutputName(TextOrEmpty(name)); });
}

ESBool ES_CALL ESSetDevNum(ESHandle h, int32_t device) {
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetDeviceNumber(device); });
}

ESBool ES_CALL ESSetOutputDev(ESHandle h, const char* device) {
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetOutputDevice(TextOrEmpty(device)); });
}

ESBool ES_CALL ESSetBuffers(ESHandle h, int32_t count, int32_t bytes) {
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetBuffers(count, bytes); });
}

ESBool ES_CALL ESSetLimits(ESHandle h, int32_t startMs, int32_t endMs) {
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetLimits(startMs, endMs); });
}

ESBool ES_CALL ESOpen(ESHandle h) {
  return WithPlayer(h, [](EnginePlayer& p) { p.Open(); });
}

ESBool ES_CALL ESInitStream(ESHandle h) {
  return WithPlayer(h, [](EnginePlayer& p) { p.InitStream(); });
}

ESBool ES_CALL ESPlay(ESHandle h) {
  return WithPlayer(h, [](EnginePlayer& p) { p.Play(); });
}

ESBool ES_CALL ESStop(ESHandle h) {
  return WithPlayer(h, [](EnginePlayer& p) { p.Stop(); });
}

ESBool ES_CALL ESPause(ESHandle h) {
  return WithPlayer(h, [](EnginePlayer& p) { p.Pause(); });
}

ESBool ES_CALL ESResume(ESHandle h) {
  return WithPlayer(h, [](EnginePlayer& p) { p.Resume(); });
}

ESBool ES_CALL ESClose(ESHandle h) {
  return WithPlayer(h, [](EnginePlayer& p) { p.Close(); });
}

ESBool ES_CALL ESGetPos(ESHandle h, int32_t* ms) {
  // A null address makes the call fail, and when PositionMs throws, the caller's value stays as it
  // was.
  return WithPlayer(h, [&](EnginePlayer& p) { Require(ms) = p.PositionMs(); });
}

ESBool ES_CALL ESSetPos(ESHandle h, int32_t ms) {
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetPositionMs(ms); });
}

ESBool ES_CALL ESGetSize(ESHandle h, int32_t* ms) {
  return WithPlayer(h, [&](EnginePlayer& p) { Require(ms) = p.LengthMs(); });
}

ESBool ES_CALL ESGetInfo1(ESHandle h, int32_t* rate, int32_t* channels, int32_t* bitrate) {
  return WithPlayer(h, [&](EnginePlayer& p) {
    // All three addresses are checked before anything is written, so a refused call changes none
    // of the values. A host that wants only one of them must still pass all three.
    Require(rate), Require(channels), Require(bitrate);
    // The format is fetched once, so the three values come from the same answer.
    elamp::StreamFormatInfo info = p.FormatInfo();
    *rate = info.rate, *channels = info.channels, *bitrate = info.bitrateKbps;
  });
}

ESBool ES_CALL ESGetInfo2(ESHandle h, int32_t* version, int32_t* layer, int32_t* mode) {
  return WithPlayer(h, [&](EnginePlayer& p) {
    // Checked ahead of the writes as in ESGetInfo1, so the three values are stored together or not
    // at all.
    Require(version), Require(layer), Require(mode);
    elamp::StreamFormatInfo info = p.FormatInfo();
    *version = info.mpegVersion, *layer = info.layer, *mode = info.channelMode;
  });
}

ESBool ES_CALL ESGetVolume(ESHandle h, int32_t* volume) {
  return WithPlayer(h, [&](EnginePlayer& p) { Require(volume) = p.Volume(); });
}

ESBool ES_CALL ESSetVolume(ESHandle h, int32_t volume) {
  return WithPlayer(h, [&](EnginePlayer& p) { p.SetVolume(volume); });
}

// The empty action leaves only the handle to decide: 1 for a known one, 0 for an unknown one.
ESBool ES_CALL ESCanSetVolume(ESHandle h) {
  // Volume is applied to the samples, so every output can have it.
  return WithPlayer(h, [](EnginePlayer&) {});
}

int32_t ES_CALL ESLastError(ESHandle h) {
  // This stands when the handle is unknown, which is how a host tells a bad handle from an error
  // of the player.
  int32_t code = ES_ERR_HANDLE;
  WithPlayer(h, [&](EnginePlayer& p) { code = p.LastError(); });
  return code;
}

// Reading the reason is no failure of its own: it leaves the last error as it was.
ESBool ES_CALL ESLastErrorReason(ESHandle h, char* buffer, int32_t* length) {
  std::shared_ptr<EnginePlayer> player = Handles().Find(h);
  if (!player) return 0;
  // WithPlayer is not used because its handlers would record a new error over the one being read.
  try {
    return elamp::QueryText(player->LastErrorReason(), buffer, length);
  } catch (...) {
    return 0;
  }
}

// Like the reason, a tag is read without touching the last error: a host that asks for the tags
// of every file it opens must not hide the failure it is about to report.
ESBool ES_CALL ESGetTag(ESHandle h, int32_t field, char* buffer, int32_t* length) {
  std::shared_ptr<EnginePlayer> player = Handles().Find(h);
  if (!player) return 0;
  try {
    // The pointers taken below lead into this object, so the shared pointer must be held until
    // QueryText has returned.
    const std::shared_ptr<const elamp::TrackTags> tags = player->Tags();
    const std::string* value = nullptr;
    switch (field) {
      case ES_TAG_TITLE:
        value = &tags->title;
        break;
      case ES_TAG_ARTIST:
        value = &tags->artist;
        break;
      case ES_TAG_ALBUM:
        value = &tags->album;
        break;
      case ES_TAG_TRACK:
        value = &tags->track;
        break;
      case ES_TAG_YEAR:
        value = &tags->year;
        break;
      case ES_TAG_GENRE:
        value = &tags->genre;
        break;
      case ES_TAG_PICTURE:
        // These are the picture's raw bytes, which may contain zeros, so they cannot be handled as
        // a C string.
        value = &tags->picture;
        break;
      default:
        // An unknown field is refused without a last error; it also means that value is never null
        // after the switch.
        return 0;
    }
    return elamp::QueryText(*value, buffer, length);
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
