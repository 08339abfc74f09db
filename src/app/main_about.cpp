// "About": shows the About window, which keeps both windows on top while it is up.
#include "app/Unit2.h"
#include "app/main.h"

void TForm1::About1Click(forms::TObject*) {
  Form2->ShowKeptOnTop();
}
