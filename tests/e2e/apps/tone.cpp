/*
 * Renders the whole tone into memory, hands it to the device as one block and polls until that
 * block is done, so the calling thread is held for about the tone's length.
 */
#include "tone.h"

#include <windows.h>
// mmsystem.h needs the types of windows.h.
#include <mmsystem.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace rawapp {

bool PlayTone(int frequencyHz, int milliseconds) {
  constexpr int kRate = 44100;
  constexpr int kChannels = 2;
  const int frames = kRate * milliseconds / 1000;
  // Left and right samples alternate: 500 ms gives 22050 frames, hence 44100 samples.
  std::vector<int16_t> samples(static_cast<size_t>(frames) * kChannels);
  for (int i = 0; i < frames; ++i) {
    double phase = 2.0 * std::numbers::pi * frequencyHz * i / kRate;
    auto value = static_cast<int16_t>(std::lround(16000.0 * std::sin(phase)));
    samples[static_cast<size_t>(i) * 2] = value;
    samples[static_cast<size_t>(i) * 2 + 1] = value;
  }

  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = kChannels;
  format.nSamplesPerSec = kRate;
  format.wBitsPerSample = 16;
  // Two channels of two bytes make 4 bytes a frame, and so 176400 bytes a second.
  format.nBlockAlign = kChannels * 2;
  format.nAvgBytesPerSec = kRate * format.nBlockAlign;
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    return false;
  }
  WAVEHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(samples.data());
  header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(int16_t));
  // The block is written only if preparing it succeeded.
  bool played = waveOutPrepareHeader(device, &header, sizeof header) == MMSYSERR_NOERROR &&
                waveOutWrite(device, &header, sizeof header) == MMSYSERR_NOERROR;
  if (played) {
    // The device sets WHDR_DONE when the block is through; generous upper bound on the wait.
    for (int waited = 0; !(header.dwFlags & WHDR_DONE) && waited < milliseconds + 10000;
         waited += 10) {
      Sleep(10);
    }
  }
  // Reset makes the device give back a block still queued, which must happen before it is
  // unprepared and before samples and header go out of scope.
  waveOutReset(device);
  waveOutUnprepareHeader(device, &header, sizeof header);
  waveOutClose(device);
  return played;
}

}  // namespace rawapp
