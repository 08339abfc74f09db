// The smallest program on the form layer, started the way the product starts: the application
// object initialised with showing the main form at the start of the loop switched off, one form
// that its layout marks visible, then the taskbar button hidden and the loop run.
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/win32/Win32Api.h"
#include "forms/win32/Win32Backend.h"

namespace {

class TTrivialForm : public forms::TForm {
 public:
  explicit TTrivialForm(forms::TComponent* owner) : TForm(owner) {
    SetCaption(L"E2E Trivial Form");
    SetBorderStyle(forms::TBorderStyle::bsSingle);
    SetLeft(200);
    SetTop(150);
    SetWidth(240);
    SetHeight(120);
    SetVisibleAtCreate(true);
  }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  forms::win32::Win32Backend backend;
  forms::TApplication application(backend, L"trivial_form");
  backend.SetExceptionHandler(
      [&application](const std::exception& e) { application.HandleException(e); });
  application.Initialize();
  application.SetTitle(L"E2E Trivial");
  application.SetShowMainForm(false);
  TTrivialForm* form = nullptr;
  application.CreateForm(form);
  application.HideTaskbarButton();
  application.Run();
  return 0;
}
