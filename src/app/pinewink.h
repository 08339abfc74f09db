// The program's start-up sequence and message loop, on whichever platform it is handed.
#pragma once

namespace forms {
class Backend;
}

namespace forms {
class TApplication;
}

// The start-up steps before the message loop, on an application object that already exists:
// the main-form switch off, Initialize, Form1 and then Form2 created, the taskbar button hidden.
void StartPinewink(forms::TApplication& application);

// The whole program: the application object, StartPinewink, the message loop; returns the
// process's exit code.
int RunPinewink(forms::Backend& platform);
