// MPEG audio layers I-III through libmpg123, decoded in the stream's own format (16-bit, its rate
// and channels), gapless, resynchronising over junk; its tags read once, when it is opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/id3_tags.h"
#include "engine/input_source.h"
#include "engine/pcm_format.h"

struct mpg123_handle_struct;

namespace elamp {

// What ESGetInfo1 / ESGetInfo2 report, fixed when the stream is opened.
struct StreamInfo {
  int32_t bitrateKbps = 0;  // the nominal rate for CBR and ABR, the average for VBR
  int32_t mpegVersion = 0;  // 1, 2 or 25 (MPEG 2.5)
  int32_t layer = 0;        // 1..3
  int32_t channelMode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
};

class Mp3Decoder {
 public:
  // Finds the first MPEG audio frame; raises EngineError ES_ERR_INPUT when there is none and
  // ES_ERR_MEMORY when libmpg123 cannot allocate its handle.
  explicit Mp3Decoder(std::unique_ptr<InputSource> input);
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  const PcmFormat& Format() const { return format_; }
  const StreamInfo& Info() const { return info_; }
  // Length in frames (samples per channel), or -1 when it cannot be known.
  int64_t LengthFrames() const { return lengthFrames_; }
  // The file's tags, read with its length (an input of unknown size has none), handed over to
  // whoever opened the decoder: a cover may be megabytes, and is kept once.
  TrackTags TakeTags() { return std::move(tags_); }

  // Decodes the next MPEG frame; *pcm points at its samples (whole frames of the output format)
  // inside the decoder, valid until the next call. 0 means the stream has ended; after a
  // failure that ends it early, Failed() is true, and FailureReason() says what libmpg123 said.
  size_t DecodeFrame(const uint8_t** pcm);
  bool Failed() const { return failed_; }
  const std::string& FailureReason() const { return failureReason_; }

  // Moves to a frame position; returns false when the input cannot seek.
  bool SeekToFrame(int64_t frame);

 private:
  mpg123_handle_struct* NewHandle(bool readTags = false);
  void OpenStream();
  void CloseStream();
  void ReadStreamInfo();
  void MeasureLength();
  void FailWith(std::string reason);

  std::unique_ptr<InputSource> input_;
  mpg123_handle_struct* handle_ = nullptr;
  PcmFormat format_;
  StreamInfo info_;
  int64_t lengthFrames_ = -1;
  TrackTags tags_;
  bool failed_ = false;
  std::string failureReason_;
  bool fresh_ = true;  // nothing decoded since the stream was opened
};

}  // namespace elamp
