// Single-file playback: the player's set-up and release, "Play File", its endless repeat and
// "Stop Music".
#include "app/main.h"

void TForm1::OpenFile1Click(forms::TObject*) {}
void TForm1::TimerTimer(forms::TObject*) {}
void TForm1::Stop1Click(forms::TObject*) {}
