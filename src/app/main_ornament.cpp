// The ornament: FormCreate, the twinkle, the "TopMost", "Animation" and "Exit" commands and the
// close request.
#include "app/main.h"

void TForm1::FormCreate(forms::TObject*) {}
void TForm1::FormClose(forms::TObject*, forms::TCloseAction&) {}
void TForm1::Timer1Timer(forms::TObject*) {}
void TForm1::TopMost1Click(forms::TObject*) {}
void TForm1::Animation1Click(forms::TObject*) {}
void TForm1::Exit1Click(forms::TObject*) {}
