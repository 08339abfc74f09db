#include "engine/mp3_decoder.h"

#include <mpg123.h>

#include <mutex>

#include "engine/engine_error.h"

namespace elamp {
namespace {

// libmpg123 calls these with the InputSource as its handle.
mpg123_ssize_t ReadThunk(void* source, void* buffer, size_t bytes) {
  return static_cast<InputSource*>(source)->Read(buffer, bytes);
}

off_t SeekThunk(void* source, off_t offset, int whence) {
  return static_cast<off_t>(static_cast<InputSource*>(source)->Seek(offset, whence));
}

void InitLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

// Junk between frames is skipped however long it is, as a player should; a file with no MPEG
// audio at all is still refused, since libmpg123 needs a run of consistent headers to lock on.
constexpr long kResyncLimit = -1;

}  // namespace

Mp3Decoder::Mp3Decoder(std::unique_ptr<InputSource> input)
    : input_(SkipLyingId3v2(std::move(input))) {
  InitLibraryOnce();
  // The length comes from a scan, not from an info frame: lame's frame count for MPEG 2 streams,
  // for one, does not match what decodes with gapless trimming.
  if (input_->Size() > 0) MeasureLength();
  OpenStream();
  ReadStreamInfo();
}

Mp3Decoder::~Mp3Decoder() {
  CloseStream();
}

// Every handle decodes the same way: 16-bit output at any rate, mono or stereo. Only the probe
// that measures the length parses ID3v2 (pictures too): the handle that plays skips it, so a
// tag libmpg123 cannot parse costs at most its tags, never the sound.
mpg123_handle* Mp3Decoder::NewHandle(bool readTags) {
  int error = MPG123_OK;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (!handle)
    throw EngineError(ES_ERR_MEMORY,
                      std::string("creating a decoder: ") + mpg123_plain_strerror(error));
  mpg123_param(handle, MPG123_ADD_FLAGS,
               MPG123_QUIET | MPG123_GAPLESS | (readTags ? MPG123_PICTURE : MPG123_SKIP_ID3V2), 0);
  mpg123_param(handle, MPG123_RESYNC_LIMIT, kResyncLimit, 0);
  mpg123_format_none(handle);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (const int result = mpg123_replace_reader_handle(handle, ReadThunk, SeekThunk, nullptr);
      result != MPG123_OK) {
    mpg123_delete(handle);
    throw EngineError(ES_ERR_MEMORY,
                      std::string("creating a decoder: ") + mpg123_plain_strerror(result));
  }
  return handle;
}

// Opens the stream from the input's start. A rewind opens it anew rather than seeking to 0:
// libmpg123's decoding after a seek to the start can differ in the first frames from a fresh
// decode, and a replay must be the same track sample for sample.
void Mp3Decoder::OpenStream() {
  if (input_->Seek(0, SEEK_SET) != 0 && !fresh_)
    throw EngineError(ES_ERR_INPUT, "the input cannot go back to its start");
  handle_ = NewHandle();
  try {
    if (mpg123_open_handle(handle_, input_.get()) != MPG123_OK)
      throw EngineError(ES_ERR_INPUT,
                        std::string("opening the stream: ") + mpg123_strerror(handle_));
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK)
      throw EngineError(ES_ERR_INPUT,
                        std::string("no MPEG audio found: ") + mpg123_strerror(handle_));
    if (rate <= 0 || channels < 1 || channels > 2)
      throw EngineError(ES_ERR_INPUT, "the stream's format is not one that plays");
    // The format is fixed at the first opening: other threads read it while a rewind reopens.
    if (format_.rate == 0) {
      format_.rate = static_cast<int32_t>(rate);
      format_.channels = channels;
    } else if (format_.rate != rate || format_.channels != channels) {
      throw EngineError(ES_ERR_INPUT, "the input changed under the stream");
    }
    // Pin the output to the first frame's format, so one output serves the whole stream.
    mpg123_format_none(handle_);
    mpg123_format(handle_, rate, channels, MPG123_ENC_SIGNED_16);
  } catch (...) {
    CloseStream();
    throw;
  }
  fresh_ = true;
  failed_ = false;
  failureReason_.clear();
}

void Mp3Decoder::FailWith(std::string reason) {
  failed_ = true;
  failureReason_ = std::move(reason);
}

void Mp3Decoder::CloseStream() {
  if (!handle_) return;
  mpg123_close(handle_);
  mpg123_delete(handle_);
  handle_ = nullptr;
}

// A full scan reads only frame headers, and the tags on the way. Should parsing the tags spoil
// the scan, the length is measured again with them skipped, as the sound is played.
void Mp3Decoder::MeasureLength() {
  for (const bool readTags : {true, false}) {
    if (input_->Seek(0, SEEK_SET) != 0) return;
    mpg123_handle* probe = NewHandle(readTags);
    if (mpg123_open_handle(probe, input_.get()) == MPG123_OK && mpg123_scan(probe) == MPG123_OK) {
      const off_t length = mpg123_length(probe);
      lengthFrames_ = length >= 0 ? static_cast<int64_t>(length) : -1;
      if (readTags) tags_ = ReadTags(probe);
    }
    mpg123_close(probe);
    mpg123_delete(probe);
    if (lengthFrames_ >= 0) return;
  }
}

void Mp3Decoder::ReadStreamInfo() {
  mpg123_frameinfo2 frame{};
  if (mpg123_info2(handle_, &frame) != MPG123_OK) return;
  static constexpr int32_t kVersions[] = {1, 2, 25};
  info_.mpegVersion = frame.version >= 0 && frame.version <= 2 ? kVersions[frame.version] : 0;
  info_.layer = frame.layer;
  info_.channelMode = static_cast<int32_t>(frame.mode);
  info_.bitrateKbps = frame.bitrate;
  if (frame.vbr == MPG123_ABR && frame.abr_rate > 0) info_.bitrateKbps = frame.abr_rate;
  if (frame.vbr == MPG123_VBR && lengthFrames_ > 0 && input_->Size() > 0) {
    double seconds = static_cast<double>(lengthFrames_) / format_.rate;
    info_.bitrateKbps = static_cast<int32_t>(input_->Size() * 8 / seconds / 1000 + 0.5);
  }
}

size_t Mp3Decoder::DecodeFrame(const uint8_t** pcm) {
  if (failed_ || !handle_) return 0;
  // A format notice or a frame that gapless trimming emptied is followed by data; bound the
  // retries so that a stream that keeps producing nothing ends instead of spinning.
  for (int attempt = 0; attempt < 64; ++attempt) {
    off_t frameNumber = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    int result = mpg123_decode_frame(handle_, &frameNumber, &audio, &bytes);
    fresh_ = false;
    if (bytes > 0 && audio) {
      *pcm = audio;
      return bytes;
    }
    if (result == MPG123_DONE) return 0;
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
      FailWith(std::string("decoding: ") + mpg123_strerror(handle_));
      return 0;
    }
  }
  FailWith("decoding: no audio came out of 64 frames in a row");
  return 0;
}

bool Mp3Decoder::SeekToFrame(int64_t frame) {
  if (frame < 0) frame = 0;
  if (lengthFrames_ >= 0 && frame > lengthFrames_) frame = lengthFrames_;
  if (frame == 0) {
    if (fresh_) return true;
    CloseStream();
    try {
      OpenStream();
    } catch (const EngineError& error) {
      FailWith(error.Reason());  // the input vanished or cannot rewind: the replay ends at once
      return false;
    }
    return true;
  }
  if (!handle_) return false;  // a rewind that failed left no stream
  failed_ = false;
  failureReason_.clear();
  fresh_ = false;
  return mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

}  // namespace elamp
