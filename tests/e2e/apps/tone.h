// A sine tone through waveOut (the wave mapper), as a program plays sound under Wine.
#pragma once

namespace rawapp {

// Plays a tone of the given frequency and length and returns when it has been played; false if
// the sound device refused.
bool PlayTone(int frequencyHz, int milliseconds);

}  // namespace rawapp
