#include <cerrno>
#include <cstdio>
#include <limits>

#include "engine/engine_error.h"
#include "engine/output.h"
#include "engine/platform_file.h"

namespace elamp {
namespace {

void PutLe16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void PutLe32(uint8_t* at, uint32_t value) {
  PutLe16(at, value & 0xffff);
  PutLe16(at + 2, value >> 16);
}

// A canonical 44-byte PCM WAV file. The sizes in the header are written when the file is
// finished (at the end of the track or when the output is released), so a stopped playback
// still leaves a valid file with what was written.
class WavFileOutput final : public Output {
 public:
  WavFileOutput(std::FILE* file, const PcmFormat& format) : file_(file), format_(format) {
    WriteHeader();
  }
  ~WavFileOutput() override {
    Finish();
    std::fclose(file_);
  }
  WavFileOutput(const WavFileOutput&) = delete;
  WavFileOutput& operator=(const WavFileOutput&) = delete;

  size_t Write(const uint8_t* pcm, size_t bytes) override {
    // The RIFF sizes are 32-bit: what would not fit is refused as a device failure.
    if (dataBytes_ + bytes > kMaxDataBytes)
      throw EngineError(ES_ERR_OUTPUT, "the WAV file would pass its 4 GB limit");
    if (std::fwrite(pcm, 1, bytes, file_) != bytes)
      throw EngineError(ES_ERR_OUTPUT, ErrnoReason("writing the WAV file", errno));
    dataBytes_ += bytes;
    return bytes;
  }
  bool Drain() override {
    Finish();
    return true;
  }
  void Discard() override {}
  bool Pause() override { return true; }
  void Resume() override {}
  int64_t QueuedFrames() override { return 0; }

 private:
  static constexpr uint64_t kMaxDataBytes = std::numeric_limits<uint32_t>::max() - 36;

  void WriteHeader() {
    uint8_t header[44] = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                          'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    uint32_t frameBytes = static_cast<uint32_t>(format_.FrameBytes());
    PutLe32(header + 4, static_cast<uint32_t>(36 + dataBytes_));
    PutLe16(header + 20, 1);  // PCM
    PutLe16(header + 22, static_cast<uint32_t>(format_.channels));
    PutLe32(header + 24, static_cast<uint32_t>(format_.rate));
    PutLe32(header + 28, static_cast<uint32_t>(format_.rate) * frameBytes);
    PutLe16(header + 32, frameBytes);
    PutLe16(header + 34, static_cast<uint32_t>(format_.bitsPerSample));
    header[36] = 'd', header[37] = 'a', header[38] = 't', header[39] = 'a';
    PutLe32(header + 40, static_cast<uint32_t>(dataBytes_));
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header)
      throw EngineError(ES_ERR_OUTPUT, ErrnoReason("writing the WAV file", errno));
  }

  void Finish() {
    int64_t end = TellFile(file_);
    if (SeekFile(file_, 0, SEEK_SET) == 0) {
      try {
        WriteHeader();
      } catch (const EngineError&) {
        // Released in a destructor: the file keeps the sizes it had.
      }
      SeekFile(file_, end, SEEK_SET);
    }
    std::fflush(file_);
  }

  std::FILE* file_;
  PcmFormat format_;
  uint64_t dataBytes_ = 0;
};

}  // namespace

std::unique_ptr<Output> OpenWavFileOutput(const std::string& utf8Name, const PcmFormat& format) {
  errno = 0;
  std::FILE* file = OpenFileUtf8(utf8Name, "wb");
  if (!file) throw EngineError(ES_ERR_OUTPUT, ErrnoReason("making the WAV file", errno));
  try {
    return std::make_unique<WavFileOutput>(file, format);
  } catch (...) {
    std::fclose(file);
    throw;
  }
}

}  // namespace elamp
