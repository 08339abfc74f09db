// The program's start-up sequence and message loop, on whichever platform it is handed.
#pragma once

namespace forms {
class Backend;
}

namespace forms {
class TApplication;
}

namespace media {
class TMediaControls;
}

// The start-up steps before the message loop, on an application object that already exists:
// the main-form switch off, Initialize, Form1 and then Form2 created, the taskbar button hidden;
// then the desktop's media controls, where the platform has them, serve the ornament's player.
void StartPinewink(forms::TApplication& application, media::TMediaControls* controls = nullptr);

// The whole program: the application object, StartPinewink, the message loop, the media
// controls withdrawn before the forms go; returns the process's exit code.
int RunPinewink(forms::Backend& platform, media::TMediaControls* controls = nullptr);
