// Fuzzes what happens to any bytes a user might open as an MP3: finding the stream, its facts,
// decoding to the end, and seeking to a place the input chooses.
#include <cstddef>
#include <cstdint>

#include "engine/engine_error.h"
#include "engine/input_source.h"
#include "engine/mp3_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks a seek target in tenths of the stream, the rest is the file.
  const uint8_t seekTenth = data[0] % 11;
  try {
    elamp::Mp3Decoder decoder(elamp::OpenMemoryInput(data + 1, size - 1));
    const uint8_t* pcm = nullptr;
    // A bound on the work per input: a tiny file may claim hours of audio.
    size_t frames = 0;
    while (decoder.DecodeFrame(&pcm) > 0 && ++frames < 20000) {
    }
    int64_t length = decoder.LengthFrames();
    if (seekTenth && length > 0 && decoder.SeekToFrame(length * seekTenth / 10)) {
      for (int i = 0; i < 32 && decoder.DecodeFrame(&pcm) > 0; ++i) {
      }
    }
    decoder.SeekToFrame(0);  // the replay path reopens the stream
    decoder.DecodeFrame(&pcm);
  } catch (const elamp::EngineError&) {
    // Refused as no MPEG audio: the expected answer for most inputs.
  }
  return 0;
}
