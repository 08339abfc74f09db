// The player component: a manager holding players, each of which loads an engine module
// ("elamp.esp"), binds its 34 entries (and the optional ones it has) by name and forwards every
// operation to it.
//
// Two failure styles (see TElPlayer): actions raise TElSException only for an engine code > 0;
// setting assignments always raise once the engine refused them, "No error" included.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "elamp.h"

namespace elsounds {

enum TElSInputMode : int32_t { imFile = 0, imCallback = 1 };
enum TElSOutputMode : int32_t { omMMSystem = 0, omFile = 1, omDirectSound = 2, omCallback = 3 };

// Windows thread-priority levels (THREAD_PRIORITY_*), by name and as the table of all seven.
inline constexpr int32_t kPriorityIdle = -15;
inline constexpr int32_t kPriorityLowest = -2;
inline constexpr int32_t kPriorityBelowNormal = -1;
inline constexpr int32_t kPriorityNormal = 0;
inline constexpr int32_t kPriorityAboveNormal = 1;
inline constexpr int32_t kPriorityHighest = 2;
inline constexpr int32_t kPriorityTimeCritical = 15;
inline constexpr int32_t PriorityLevels[7] = {
    kPriorityIdle,        kPriorityLowest,  kPriorityBelowNormal, kPriorityNormal,
    kPriorityAboveNormal, kPriorityHighest, kPriorityTimeCritical};

// The message of an error code; codes without a text of their own name their number.
std::string ErrorMessage(int code);

class TElSException : public std::runtime_error {
 public:
  explicit TElSException(uint8_t code);
  uint8_t ErrorCode() const { return code_; }

 private:
  uint8_t code_;
};

class LoadedModule;  // the loader's handle on a module file (platform half in the loader)

class TElPlayer {
 public:
  TElPlayer();
  ~TElPlayer();  // runs DeInitModule when the engine is still initialised
  TElPlayer(const TElPlayer&) = delete;
  TElPlayer& operator=(const TElPlayer&) = delete;

  // Settings.  Setters reach the engine only while EngineHandle() != 0 (setting style).
  const std::string& PathToDLL() const { return pathToDLL_; }
  void SetPathToDLL(const std::string& path) { pathToDLL_ = path; }
  TElSInputMode InputMode() const { return inputMode_; }
  void SetInputMode(TElSInputMode mode);
  const std::string& InputName() const { return inputName_; }  // UTF-8
  void SetInputName(const std::string& name);
  TElSOutputMode OutputMode() const { return outputMode_; }
  void SetOutputMode(TElSOutputMode mode);
  // Whether the output mode is a sound device, played in real time, rather than a file or a
  // callback: the one kind of output that may come back after a failure.
  bool PlaysInRealTime() const {
    return outputMode_ == omMMSystem || outputMode_ == omDirectSound;
  }
  const std::string& OutputName() const { return outputName_; }
  void SetOutputName(const std::string& name);
  int32_t Priority() const { return priority_; }
  void SetPriority(int32_t level);
  int32_t OutputDevNum() const { return outputDevNum_; }
  void SetOutputDevNum(int32_t device);
  // A named output device (a PulseAudio sink, say); "" leaves the engine's default.  Unlike the
  // settings above it is re-sent by InitStream only when set: a player that never names a
  // device never calls ESSetOutputDev, and the engine keeps the device that ESSetDevNum chose.
  const std::string& OutputDevice() const { return outputDevice_; }
  void SetOutputDevice(const std::string& device);
  int32_t StartPos() const { return startPos_; }
  void SetStartPos(int32_t ms);
  int32_t EndPos() const { return endPos_; }
  void SetEndPos(int32_t ms);
  int32_t BuffersCount() const { return buffersCount_; }
  void SetBuffersCount(int32_t count) { buffersCount_ = count; }
  int32_t BufferSize() const { return bufferSize_; }
  void SetBufferSize(int32_t bytes) { bufferSize_ = bytes; }

  // Read-only facts.
  std::string ModuleName() const;  // "(Module not initialized)" / "Unknown module" on failure
  std::string Extensions() const;  // "" on failure
  std::string About() const;
  std::string Version() const;
  ESHandle EngineHandle() const { return handle_; }
  int32_t LastError() const { return lastError_; }
  // Why the engine's last failure happened, in its own words: asked of the engine on each call
  // (ESLastErrorReason), so read it at once after the TElSException it explains. "" when the
  // engine did not say, or its module has no ESLastErrorReason. The actions do not ask for it:
  // a failure costs the engine calls it always did, and no more.
  std::string LastErrorReason() const;
  // What the open file's tags say of one field (ES_TAG_*), in UTF-8; the cover's bytes for
  // ES_TAG_PICTURE, up to kMaxTagPictureBytes (a larger one is none). Asked of the engine on
  // each call (ESGetTag); "" when the file has no such tag, nothing is open, the engine refuses,
  // or its module has no ESGetTag. Never raises and leaves LastError as it was.
  std::string Tag(int32_t field) const;
  static constexpr int32_t kMaxTagPictureBytes = 16 * 1024 * 1024;
  bool Initialized() const { return handle_ != 0; }

  // Operations.  Each raises 11 ("Module not initialized") while EngineHandle() is 0.
  // PathToDLL is taken from the program's own folder unless it is absolute, never through the
  // system's search order.  A second InitModule first releases the engine it replaces.
  void InitModule();    // raises 10 (load / missing entry) or 11 (ESInitModule returned 0)
  void DeInitModule();  // never raises
  uint8_t GetPlayerMode();
  void Open();
  void InitStream();
  void Play();
  void Stop();
  void Pause();
  void Resume();
  void Close();
  int32_t GetPosition();
  void SetPosition(int32_t ms);
  int32_t GetSize();
  int32_t GetVolume();
  void SetVolume(int32_t volume);
  bool CanSetVolume();
  void ApplyBuffers();  // sends BuffersCount and BufferSize (ESSetBuffers)
  struct StreamInfo {
    int32_t rate = 0, channels = 0, bitrate = 0, version = 0, layer = 0, mode = 0;
  };
  StreamInfo GetInfo();

  // Events, reached through the callbacks that InitModule registers.  Unset events make the
  // callback report failure to the engine, and so does a handler that throws: the exception
  // cannot travel through the engine.  The engine calls them on its playback thread, so attach
  // them before Open and leave them alone while a file plays.
  std::function<bool(const void* pcm, int32_t bytes)> OnOutput;
  std::function<bool(int32_t rate, int32_t channels, int32_t bits)> OnOutputInit;
  std::function<bool()> OnOutputDone;
  std::function<bool()> OnInputOpen;
  std::function<bool()> OnInputClose;
  std::function<bool(int32_t& bytes)> OnInputGetSize;
  std::function<bool(int32_t offset)> OnInputSeek;
  std::function<bool(void* buffer, int32_t bytes, int32_t& bytesRead)> OnInputRead;

  struct Entries;  // the bound entry points (defined with the binding code)

 private:
  std::string pathToDLL_;
  TElSInputMode inputMode_ = imFile;
  std::string inputName_;
  TElSOutputMode outputMode_ = omMMSystem;
  std::string outputName_;
  int32_t priority_ = 0;
  int32_t outputDevNum_ = 0;
  std::string outputDevice_;
  int32_t startPos_ = 0, endPos_ = 0;
  int32_t buffersCount_ = 8, bufferSize_ = 16384;
  ESHandle handle_ = 0;
  int32_t lastError_ = 0;
  std::unique_ptr<LoadedModule> module_;
  std::unique_ptr<Entries> entries_;

  void RequireHandle() const;               // raises 11 while there is no engine handle
  void CheckAction(ESBool flag);            // the action style
  [[noreturn]] void RaiseRefusedSetting();  // the setting style, once the engine refused
  template <typename Value, typename Send>
  void Assign(Value& field, const Value& value, Send send);
};

class TElPlayerMan {
 public:
  TElPlayerMan() = default;
  ~TElPlayerMan() = default;  // frees the players (each de-initialises its engine)
  TElPlayerMan(const TElPlayerMan&) = delete;
  TElPlayerMan& operator=(const TElPlayerMan&) = delete;

  // The Players collection.
  TElPlayer* AddPlayer();
  int PlayerCount() const { return static_cast<int>(players_.size()); }
  TElPlayer* Player(int index) const { return players_.at(index).get(); }

 private:
  std::vector<std::unique_ptr<TElPlayer>> players_;
};

}  // namespace elsounds
