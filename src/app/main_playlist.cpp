// The folder playlist: "MusicBox" and the tick that starts the next entry.
#include "app/main.h"

void TForm1::MusicBox1Click(forms::TObject*) {}
void TForm1::Timer2Timer(forms::TObject*) {}
