#include "player/ElSounds.h"
#include "player/engine_callbacks.h"
#include "player/engine_entries.h"
#include "player/module_loader.h"
#include "player/text_query.h"

namespace elsounds {

TElPlayer::TElPlayer() = default;

TElPlayer::~TElPlayer() {
  DeInitModule();
}

// --- the two failure styles ---------------------------------------------------------------

void TElPlayer::RequireHandle() const {
  if (handle_ == 0) throw TElSException(ES_ERR_NOT_INITIALIZED);
}

// Actions tolerate a failure whose code is 0 or less: the engine then reports nothing wrong.
void TElPlayer::CheckAction(ESBool flag) {
  if (EngineSucceeded(flag)) return;
  lastError_ = entries_->ESLastError(handle_);
  if (lastError_ > 0) throw TElSException(static_cast<uint8_t>(lastError_ & 0xFF));
}

// A refused setting always raises, "No error" included, so that the caller never believes a
// value reached the engine when it did not.
void TElPlayer::RaiseRefusedSetting() {
  lastError_ = entries_->ESLastError(handle_);
  throw TElSException(static_cast<uint8_t>(lastError_ & 0xFF));
}

// Without an engine an assignment only stores the value; with one the value is stored only once
// the engine has taken it, so a refused value never shows in the property.
template <typename Value, typename Send>
void TElPlayer::Assign(Value& field, const Value& value, Send send) {
  if (handle_ != 0 && !EngineSucceeded(send())) RaiseRefusedSetting();
  field = value;
}

// --- settings -----------------------------------------------------------------------------

void TElPlayer::SetInputMode(TElSInputMode mode) {
  Assign(inputMode_, mode, [&] { return entries_->ESSetInputMode(handle_, mode); });
}

void TElPlayer::SetInputName(const std::string& name) {
  Assign(inputName_, name, [&] { return entries_->ESSetInputName(handle_, name.c_str()); });
}

void TElPlayer::SetOutputMode(TElSOutputMode mode) {
  Assign(outputMode_, mode, [&] { return entries_->ESSetOutputMode(handle_, mode); });
}

void TElPlayer::SetOutputName(const std::string& name) {
  Assign(outputName_, name, [&] { return entries_->ESSetOutputName(handle_, name.c_str()); });
}

void TElPlayer::SetPriority(int32_t level) {
  Assign(priority_, level, [&] { return entries_->ESSetPriority(handle_, level); });
}

void TElPlayer::SetOutputDevNum(int32_t device) {
  Assign(outputDevNum_, device, [&] { return entries_->ESSetDevNum(handle_, device); });
}

void TElPlayer::SetOutputDevice(const std::string& device) {
  Assign(outputDevice_, device, [&] { return entries_->ESSetOutputDev(handle_, device.c_str()); });
}

// The engine takes both limits in one call, so each assignment sends the pair it would make.
void TElPlayer::SetStartPos(int32_t ms) {
  Assign(startPos_, ms, [&] { return entries_->ESSetLimits(handle_, ms, endPos_); });
}

void TElPlayer::SetEndPos(int32_t ms) {
  Assign(endPos_, ms, [&] { return entries_->ESSetLimits(handle_, startPos_, ms); });
}

// --- texts --------------------------------------------------------------------------------

std::string TElPlayer::ModuleName() const {
  if (handle_ == 0) return "(Module not initialized)";
  return QueryEngineText(entries_->ESGetName).value_or("Unknown module");
}

std::string TElPlayer::Extensions() const {
  if (handle_ == 0) return "";
  return QueryEngineText(entries_->ESGetExts).value_or("");
}

std::string TElPlayer::About() const {
  if (handle_ == 0) return "";
  return QueryEngineText(entries_->ESGetAbout).value_or("");
}

std::string TElPlayer::Version() const {
  if (handle_ == 0) return "";
  return QueryEngineText(entries_->ESGetVersion).value_or("");
}

std::string TElPlayer::LastErrorReason() const {
  if (handle_ == 0 || !entries_->ESLastErrorReason) return "";
  const auto reasonOf = [this](char* buffer, int32_t* length) {
    return entries_->ESLastErrorReason(handle_, buffer, length);
  };
  return QueryEngineText(reasonOf).value_or("");
}

std::string TElPlayer::Tag(int32_t field) const {
  if (handle_ == 0 || !entries_->ESGetTag) return "";
  const auto tagOf = [this, field](char* buffer, int32_t* length) {
    return entries_->ESGetTag(handle_, field, buffer, length);
  };
  if (field == ES_TAG_PICTURE) return QueryEngineBytes(tagOf, kMaxTagPictureBytes).value_or("");
  return QueryEngineText(tagOf).value_or("");
}

// --- module life --------------------------------------------------------------------------

void TElPlayer::InitModule() {
  // A second InitModule starts afresh instead of leaking the engine and module it replaces.
  DeInitModule();

  module_ = LoadedModule::LoadBesideProgram(pathToDLL_);
  if (!module_) throw TElSException(ES_ERR_LOAD);

  // Every entry must be there, even those this player never calls: a module that lacks one is
  // not a module of this contract.
  auto entries = std::make_unique<Entries>();
  bool complete = true;
#define ELSOUNDS_BIND_ENTRY(result, name, params)                     \
  entries->name = reinterpret_cast<name##Proc>(module_->Find(#name)); \
  complete = complete && entries->name != nullptr;
  ELAMP_ENTRIES(ELSOUNDS_BIND_ENTRY)
#undef ELSOUNDS_BIND_ENTRY
  // An optional entry is bound when the module has it; without it the player does without.
#define ELSOUNDS_BIND_OPTIONAL_ENTRY(result, name, params) \
  entries->name = reinterpret_cast<name##Proc>(module_->Find(#name));
  ELAMP_OPTIONAL_ENTRIES(ELSOUNDS_BIND_OPTIONAL_ENTRY)
#undef ELSOUNDS_BIND_OPTIONAL_ENTRY
  // The module stays loaded after a refusal; DeInitModule (or the destructor) unloads it.
  if (!complete) throw TElSException(ES_ERR_LOAD);
  entries_ = std::move(entries);

  const ESHandle handle = entries_->ESInitModule();
  if (handle == 0) throw TElSException(ES_ERR_NOT_INITIALIZED);
  handle_ = handle;

  // Registration can only fail for a bad handle, which ESInitModule just vouched for.
  const EngineCallbacks& callbacks = PlayerCallbacks();
  entries_->ESSetOutCB(handle_, callbacks.outputData, callbacks.outputAction, this);
  entries_->ESSetInCB(handle_, callbacks.inputOpen, callbacks.inputClose, callbacks.inputGetSize,
                      callbacks.inputSeek, callbacks.inputRead, this);
}

void TElPlayer::DeInitModule() {
  if (handle_ != 0) {
    entries_->ESDeInitModule(handle_);  // its result changes nothing: the handle is gone either way
    handle_ = 0;
  }
  entries_.reset();
  module_.reset();
}

// --- operations ---------------------------------------------------------------------------

uint8_t TElPlayer::GetPlayerMode() {
  RequireHandle();
  return static_cast<uint8_t>(entries_->ESGetPlayerMode(handle_) & 0xFF);
}

// The settings are re-sent because the engine may have been told otherwise since they were
// stored, or never told at all (an assignment made before InitModule only stores).
void TElPlayer::Open() {
  RequireHandle();
  SetInputMode(inputMode_);
  SetInputName(inputName_);
  SetOutputMode(outputMode_);
  SetOutputName(outputName_);
  SetPriority(priority_);
  CheckAction(entries_->ESOpen(handle_));
}

void TElPlayer::InitStream() {
  RequireHandle();
  SetOutputDevNum(outputDevNum_);
  if (!outputDevice_.empty()) SetOutputDevice(outputDevice_);
  CheckAction(entries_->ESInitStream(handle_));
}

void TElPlayer::Play() {
  RequireHandle();
  SetStartPos(startPos_);
  SetEndPos(endPos_);
  CheckAction(entries_->ESPlay(handle_));
}

void TElPlayer::Stop() {
  RequireHandle();
  CheckAction(entries_->ESStop(handle_));
}

void TElPlayer::Pause() {
  RequireHandle();
  CheckAction(entries_->ESPause(handle_));
}

void TElPlayer::Resume() {
  RequireHandle();
  CheckAction(entries_->ESResume(handle_));
}

void TElPlayer::Close() {
  RequireHandle();
  CheckAction(entries_->ESClose(handle_));
}

int32_t TElPlayer::GetPosition() {
  RequireHandle();
  int32_t ms = 0;
  CheckAction(entries_->ESGetPos(handle_, &ms));
  return ms;
}

void TElPlayer::SetPosition(int32_t ms) {
  RequireHandle();
  CheckAction(entries_->ESSetPos(handle_, ms));
}

int32_t TElPlayer::GetSize() {
  RequireHandle();
  int32_t ms = 0;
  CheckAction(entries_->ESGetSize(handle_, &ms));
  return ms;
}

int32_t TElPlayer::GetVolume() {
  RequireHandle();
  int32_t volume = 0;
  CheckAction(entries_->ESGetVolume(handle_, &volume));
  return volume;
}

void TElPlayer::SetVolume(int32_t volume) {
  RequireHandle();
  CheckAction(entries_->ESSetVolume(handle_, volume));
}

// A question, not an action: "no" is an answer, not a failure.
bool TElPlayer::CanSetVolume() {
  RequireHandle();
  return EngineSucceeded(entries_->ESCanSetVolume(handle_));
}

void TElPlayer::ApplyBuffers() {
  RequireHandle();
  CheckAction(entries_->ESSetBuffers(handle_, buffersCount_, bufferSize_));
}

TElPlayer::StreamInfo TElPlayer::GetInfo() {
  RequireHandle();
  StreamInfo info;
  CheckAction(entries_->ESGetInfo1(handle_, &info.rate, &info.channels, &info.bitrate));
  CheckAction(entries_->ESGetInfo2(handle_, &info.version, &info.layer, &info.mode));
  return info;
}

}  // namespace elsounds
