#include "app/pinewink.h"

void StartPinewink(forms::TApplication&) {}
int RunPinewink(forms::Backend&) { return 0; }
