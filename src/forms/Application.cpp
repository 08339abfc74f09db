/*
 * Ties the program's forms to one application window, the message loop and a common error box.
 * Forms are registered as they are created, the first becoming the main form, and Run shows it, if
 * asked to, before entering the loop. Guard runs a handler and turns an exception into a message,
 * so that the program goes on.
 */
#include "forms/Application.h"

#include <algorithm>

#include "forms/Form.h"
#include "forms/Text.h"

namespace forms {

TApplication* Application = nullptr;

namespace {
// The application window only carries the taskbar button; it has nothing to say.
class ApplicationWindowListener : public WindowListener {};
ApplicationWindowListener applicationWindowListener;
}  // namespace

TApplication::TApplication(Backend& backend, std::wstring defaultTitle)
    : TComponent(nullptr), backend_(backend), title_(std::move(defaultTitle)) {
  Application = this;
  WindowParams params;
  params.kind = WindowKind::Application;
  params.caption = title_;
  window_ = backend_.CreateWindowPeer(params, applicationWindowListener);
  backend_.SetWorkAreaListener([this] { WorkAreaChanged(); });
}

TApplication::~TApplication() {
  // The forms are going: no word of the system may reach them now.
  backend_.SetWorkAreaListener({});
  DestroyComponents();  // the forms, newest first
  window_.reset();
  // A later application object may have taken the pointer over; it then stays as it is.
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::SetTitle(const std::wstring& title) {
  title_ = title;
  window_->SetCaption(title);
}

void TApplication::RegisterForm(TForm* form) {
  forms_.push_back(form);
  if (!mainForm_) mainForm_ = form;
}

void TApplication::UnregisterForm(TForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  // No remaining form moves up; the next one registered becomes the main form.
  if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::Run() {
  if (showMainForm_ && mainForm_) mainForm_->Show();
  // Terminate may have been called while a form was created or shown; the loop is then not
  // entered.
  if (!terminated_) backend_.RunMessageLoop();
}

void TApplication::Terminate() {
  terminated_ = true;
  backend_.QuitMessageLoop();
}

WindowPeer& TApplication::Window() { return *window_; }

void TApplication::HideTaskbarButton() { window_->Hide(); }

void TApplication::FormVisibilityChanged() {
  const bool anyVisible =
      std::any_of(forms_.begin(), forms_.end(), [](TForm* f) { return f->Visible(); });
  // This only shows the window: a button taken away by HideTaskbarButton comes back at the next
  // call that finds a form visible.
  if (anyVisible && !window_->IsVisible()) window_->Show(false);
}

void TApplication::WorkAreaChanged() {
  // The walk is over a copy, so a handler that creates a form does not upset it.
  for (TForm* form : std::vector<TForm*>(forms_)) {
    if (form->OnWorkAreaChange) Guard([form] { form->OnWorkAreaChange(form); });
  }
}

void TApplication::HandleException(const std::exception& e) {
  std::wstring text = FromUtf8(e.what());
  if (!text.empty() && text.back() != L'.') text += L'.';
  backend_.ShowErrorBox(nullptr, title_, text);
}

bool TApplication::Guard(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    HandleException(e);
  } catch (...) {
    HandleException(std::runtime_error("Unknown error"));
  }
  return false;
}

}  // namespace forms
