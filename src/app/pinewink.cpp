#include "app/pinewink.h"

#include "app/Unit2.h"
#include "app/main.h"
#include "forms/Application.h"

void StartPinewink(forms::TApplication& application, media::TMediaControls* controls) {
  // The ornament shows itself as it is created (its layout says visible), with its outline,
  // size, place and top-most state already set; the loop must not show it a second time.
  application.SetShowMainForm(false);
  application.Initialize();
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  application.HideTaskbarButton();
  if (controls) {
    Form1->MediaControls = controls;
    controls->Serve(Form1->Remote);
  }
}

int RunPinewink(forms::Backend& platform, media::TMediaControls* controls) {
  forms::TApplication application(platform, L"pinewink");
  StartPinewink(application, controls);
  application.Run();
  if (controls) controls->Withdraw();
  return 0;
}
