// A form: one top-level window, owned by the hidden application window, with the controls it
// draws.  A form's constructor builds its layout; TApplication::CreateForm then completes it
// (components' Loaded, OnCreate, showing it when the layout says Visible).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Backend.h"
#include "forms/Component.h"
#include "forms/Types.h"

namespace forms {

class TControl;
class TApplication;

enum class TBorderStyle { bsNone, bsSingle };
enum class TPosition { poDesigned, poScreenCenter };
enum class TCloseAction { caNone, caHide };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

class TForm : public TComponent, private WindowListener {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // Layout settings: set them in the constructor, before the window exists.
  void SetCaption(const std::wstring& caption);
  const std::wstring& Caption() const { return caption_; }
  void SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetDoubleClicks(bool on) { doubleClicks_ = on; }
  void SetPosition(TPosition position) { position_ = position; }
  void SetColor(TColor color) { color_ = color; }
  TColor Color() const { return color_; }
  void SetPaintsBackground(bool on) { paintsBackground_ = on; }
  void SetIconResource(const std::wstring& name) { icon_ = name; }
  void SetFont(const TFont& font) { font_ = font; }
  const TFont& Font() const { return font_; }
  void SetShowHint(bool on) { showHint_ = on; }
  bool ShowHint() const { return showHint_; }
  // Whether the layout shows the form as soon as it is created.
  void SetVisibleAtCreate(bool on) { visibleAtCreate_ = on; }
  bool VisibleAtCreate() const { return visibleAtCreate_; }

  // Position and size of the window (screen pixels).
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetClientSize(int width, int height);
  void SetBounds(int left, int top, int width, int height);
  Point ClientSize() const;

  bool Visible() const;
  void Show();  // shows normally and activates; centres on the first showing (poScreenCenter)
  void Hide();
  void Close();  // runs OnClose; caHide hides; the main form ends the application
  void Invalidate();

  // The form's window, created on first use from the layout settings.
  WindowPeer& Peer();
  bool HasPeer() const { return peer_ != nullptr; }

  TNotifyEvent OnCreate;
  TCloseEvent OnClose;
  // The work area or the screen's size changed (a panel started, moved or went away).
  TNotifyEvent OnWorkAreaChange;

  // Whether the user has moved the window (a drag that ended with the window elsewhere); a
  // component that lets the user move it says so.
  bool MovedByUser() const { return movedByUser_; }
  void NoteMovedByUser() { movedByUser_ = true; }
  void ForgetMovedByUser() { movedByUser_ = false; }

  // Bookkeeping for the form's controls (TControl registers itself).
  void AddControl(TControl* control);
  void RemoveControl(TControl* control);
  const std::vector<TControl*>& Controls() const { return controls_; }
  // Realigns alClient / alBottom controls after a size change.
  void Realign();
  // The control under a client point (topmost in creation order), or null.
  TControl* ControlAt(Point client) const;

  // Called by TApplication::CreateForm after construction.
  void FinishCreation();

 private:
  // WindowListener
  void OnPaint(Canvas&) override;
  void OnMouseDown(TMouseButton, TShiftState, Point client, Point screen) override;
  void OnMouseMove(TShiftState, Point client, Point screen) override;
  void OnMouseUp(TMouseButton, TShiftState, Point client, Point screen) override;
  void OnDoubleClick(TMouseButton, Point client, Point screen) override;
  void OnMouseLeave() override;
  void OnKeyDown(int virtualKey, TShiftState) override;
  void OnCloseRequest() override;

  void SetHover(TControl* control, Point screen);
  WindowParams Params() const;

  std::wstring caption_;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  bool doubleClicks_ = false;
  TPosition position_ = TPosition::poDesigned;
  TColor color_ = clBtnFace;
  bool paintsBackground_ = true;
  std::wstring icon_;
  TFont font_;
  bool showHint_ = false;
  bool visibleAtCreate_ = false;
  bool shownBefore_ = false;
  bool movedByUser_ = false;
  Rect bounds_;  // kept until the window exists
  int clientW_ = 0, clientH_ = 0;
  std::unique_ptr<WindowPeer> peer_;
  std::vector<TControl*> controls_;
  TControl* captured_ = nullptr;  // receives moves and the release after a press
  TControl* hover_ = nullptr;
};

}  // namespace forms
