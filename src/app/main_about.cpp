// "About": shows the About window and keeps both windows on top while it is up.
#include "app/Unit2.h"
#include "app/main.h"
#include "forms/Application.h"
#include "forms/Timer.h"

void TForm1::About1Click(forms::TObject*) {
  Form2->Show();
  Form2->Timer1->SetEnabled(true);
  forms::Application->HideTaskbarButton();
}
