// "About": shows the About window.
#include "app/main.h"

void TForm1::About1Click(forms::TObject*) {}
