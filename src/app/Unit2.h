// The About window: the product's name, the tree, a credit line and the support-site link.  It
// is created hidden at start-up and lives until the program ends; "About" shows it, "close"
// hides it, and while it is shown its timer keeps both windows on top.
#pragma once

#include "forms/Form.h"

namespace forms {
class TBevel;
class TBitBtn;
class TImage;
class TLabel;
class TStatusBar;
class TTimer;
}  // namespace forms
namespace widgets {
class TAHMCommandLabel;
class TAHMTopMost;
}  // namespace widgets

class TForm2 : public forms::TForm {
 public:
  explicit TForm2(forms::TComponent* owner);  // loads the layout

  // Components, in creation order (the bevel lies under all the others).
  forms::TBevel* Bevel1;
  forms::TImage* Image1;
  forms::TLabel* Label1;
  forms::TLabel* Label3;
  widgets::TAHMCommandLabel* AHMCommandLabel1;
  forms::TLabel* Label2;
  forms::TStatusBar* StatusBar1;
  forms::TBitBtn* BitBtn1;
  widgets::TAHMTopMost* AHMTopMost1;
  forms::TTimer* Timer1;  // keeper: both windows back on top every 500 ms while shown

  // Handlers, bound by the layout.
  void BitBtn1Click(forms::TObject* Sender);
  void Timer1Timer(forms::TObject* Sender);

  // "About": shows the window and starts Timer1, which keeps both windows on top until "close".
  void ShowKeptOnTop();

 private:
  void LoadLayout();
};

extern TForm2* Form2;
