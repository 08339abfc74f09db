// The application object: the hidden application window that owns the program's forms and
// carries its taskbar button, the message loop, and the default exception handler.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Backend.h"
#include "forms/Component.h"

namespace forms {

class TForm;
class TControl;

// Whoever shows hints for the program (a hint component installs itself here).  The form tells
// it where the pointer rests and when to take the hint away.
class HintPresenter {
 public:
  virtual ~HintPresenter() = default;
  virtual void PointerOver(TControl& control, Point screen) = 0;
  virtual void CancelHint() = 0;
};

class TApplication : public TComponent {
 public:
  // defaultTitle: the title until one is set (the platform's is the program's file name).
  TApplication(Backend& backend, std::wstring defaultTitle);
  ~TApplication() override;  // destroys the forms, then the application window

  Backend& Platform() const { return backend_; }

  void Initialize();
  const std::wstring& Title() const { return title_; }
  void SetTitle(const std::wstring& title);
  bool ShowMainForm() const { return showMainForm_; }
  void SetShowMainForm(bool on) { showMainForm_ = on; }

  // Creates a form (its constructor loads the layout), completes it and stores it in ref.  The
  // first form created becomes the main form.
  template <typename T>
  void CreateForm(T*& ref) {
    T* form = new T(this);
    ref = form;
    RegisterForm(form);
    form->FinishCreation();
  }
  TForm* MainForm() const { return mainForm_; }

  void Run();        // shows the main form if asked to, then runs the loop until Terminate
  void Terminate();  // ends the message loop
  bool Terminated() const { return terminated_; }

  // The application window.  Hiding it takes the taskbar button away (ShowWindow SW_HIDE).
  WindowPeer& Window();
  void HideTaskbarButton();
  // What the platform does after a form is shown or hidden: the application window becomes
  // visible whenever one of the program's forms is.
  void FormVisibilityChanged();

  // The default exception handler: an error box with the title as caption, a stop icon, OK,
  // and the message followed by a full stop; then back to the loop.
  void HandleException(const std::exception& e);
  // Runs a handler, sending any exception to HandleException; false when it failed.
  bool Guard(const std::function<void()>& handler);

  // The platform's word that the work area or the screen changed: each form that asks to hear
  // it (OnWorkAreaChange) does, a failing handler reported as any other.
  void WorkAreaChanged();

  HintPresenter* Hints() const { return hints_; }
  void SetHints(HintPresenter* presenter) { hints_ = presenter; }

 private:
  friend class TForm;
  void RegisterForm(TForm* form);
  void UnregisterForm(TForm* form);
  Backend& backend_;
  std::wstring title_;
  bool showMainForm_ = true;
  bool terminated_ = false;
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> forms_;
  std::unique_ptr<WindowPeer> window_;
  HintPresenter* hints_ = nullptr;
};

// The one application object of the program (set by its constructor), as handlers reach it.
extern TApplication* Application;

}  // namespace forms
