#include "app/Unit2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(forms::TComponent* owner) : TForm(owner) {}
void TForm2::BitBtn1Click(forms::TObject*) {}
void TForm2::Timer1Timer(forms::TObject*) {}
