/*
 * Drives the program from outside, with real pointer and key events for the tree and its menu, and
 * with messages through the driver for the controls inside dialogs. Since nothing in the program
 * reports back, each action polls for its visible effect, such as a menu or dialog that appears or
 * goes away, before the next one starts. A choice from the menu runs from Ornament to TreePoint,
 * OpenMenu and Choose, and PlayFile and ChooseFolder then carry on in the dialog it brings up.
 * Steps whose effect does not come mostly end in an exception, while the yes-or-no questions
 * return a bool.
 */
#include "harness/pinewink_app.h"

#include <stdexcept>

#include "harness/dialog_controls.h"
#include "harness/environment.h"
#include "harness/screenshot.h"

namespace e2e {

namespace {

// These classes belong to Windows and not to the program, so other programs' dialogs and menus
// have them too. The searches made directly through the driver therefore also filter by process
// id.
constexpr char kDialogClass[] = "#32770";
constexpr char kMenuClass[] = "#32768";
constexpr unsigned kFileNameControl = 0x47c;  // cmb13 of the open dialog

std::filesystem::path DefaultBin(const std::filesystem::path& given) {
  return given.empty() ? Win32Bin() : given;
}

}  // namespace

Pinewink::Pinewink(Driver& driver, const std::filesystem::path& binFolder,
                   const std::filesystem::path& workingDir)
    : driver_(driver), app_(driver, DefaultBin(binFolder) / "pinewink.exe", {}, workingDir) {}

// The first call waits for the window. The handle is then kept for the life of this object, so
// later calls return at once and do not notice if the window has gone.
Hwnd Pinewink::Ornament() {
  if (!ornament_) ornament_ = app_.WaitForWindow(WindowQuery::WithTitle(kTreeTitle, true));
  return *ornament_;
}

// The region's bands are relative to the window's corner, so the window's position is added: with
// the window at left 100 and a band from 20 to 60, x is 100 + 40 = 140. Of equally wide bands the
// first one wins.
xdo::Point Pinewink::TreePoint() {
  WindowFacts facts = driver_.Info(Ornament());
  const Rect* widest = nullptr;
  for (const Rect& band : facts.regionRects) {
    if (!widest || band.Width() > widest->Width()) widest = &band;
  }
  if (!widest) throw std::runtime_error("the tree window has no region");
  return {facts.windowRect.left + (widest->left + widest->right) / 2,
          facts.windowRect.top + (widest->top + widest->bottom) / 2};
}

std::optional<Hwnd> Pinewink::OpenMenuWindow() {
  WindowQuery menu = WindowQuery::WithClass(kMenuClass, true);
  menu.pid = app_.WindowsPid();
  return driver_.FindWindow(menu);
}

void Pinewink::OpenMenu() {
  // A menu that is still closing would take the keys meant for the new one.
  if (!WaitUntil([&] { return !OpenMenuWindow(); })) throw std::runtime_error("a menu stays open");
  xdo::RightClickAt(TreePoint());
  app_.WaitForWindow(WindowQuery::WithClass(kMenuClass, true));
}

// Returns when the menu has gone, which does not mean that the chosen item has taken effect:
// callers wait for the dialog themselves.
void Pinewink::Choose(MenuItem item, const std::function<void()>& beforeEnter) {
  OpenMenu();
  for (int i = 0; i < DownPressesTo(item); ++i) xdo::Key("Down");
  if (beforeEnter) beforeEnter();
  xdo::Key("Return");
  if (!WaitUntil([&] { return !OpenMenuWindow(); })) {
    throw std::runtime_error("the menu did not close on Return");
  }
}

// The class is matched as well as the title, so a window of another kind with the same title is
// not taken for the dialog.
Hwnd Pinewink::WaitForDialog(const std::string& title, std::chrono::milliseconds deadline) {
  WindowQuery query = WindowQuery::WithTitle(title, true);
  query.className = kDialogClass;
  return app_.WaitForWindow(query, deadline);
}

bool Pinewink::WaitDialogGone(Hwnd dialog, std::chrono::milliseconds deadline) {
  return driver_.WaitWindowGone(dialog, deadline);
}

void Pinewink::ConfirmOpenDialog(Hwnd dialog, const std::string& windowsPath) {
  Control edit = RequireControl(driver_, dialog, "Edit", kFileNameControl);
  // The text the box really holds is compared before OK is pressed, so a path that was cut or
  // altered fails here and not later as a puzzling playback error.
  std::string typed = SetControlText(driver_, edit.hwnd, windowsPath);
  if (typed != windowsPath) {
    throw std::runtime_error("the file name box holds \"" + typed + "\", not \"" + windowsPath +
                             "\"");
  }
  PressButton(driver_, dialog, kIdOk);
  if (!WaitDialogGone(dialog)) {
    // A dialog that stays up may be the sign of a crash, so the two cases get different messages.
    throw std::runtime_error(Crashed() ? "the program crashed on the open dialog's OK"
                                       : "the open dialog did not close");
  }
}

void Pinewink::PlayFile(const std::string& windowsPath) {
  Choose(MenuItem::kPlayFile);
  ConfirmOpenDialog(WaitForDialog("Open"), windowsPath);
}

void Pinewink::ChooseFolder(const std::function<void(Hwnd tree)>& moveSelection) {
  Choose(MenuItem::kMusicBox);
  Hwnd dialog = WaitForDialog("Browse for Folder");
  if (moveSelection) moveSelection(RequireControl(driver_, dialog, "SysTreeView32").hwnd);
  PressButton(driver_, dialog, kIdOk);
  if (!WaitDialogGone(dialog)) throw std::runtime_error("the folder browser did not close");
}

void Pinewink::PressKeyIn(Hwnd control, unsigned virtualKey) {
  driver_.Post(control, "WM_KEYDOWN", virtualKey, 1);
  // WM_KEYUP carries a repeat count of 1 with bits 30 and 31 set, meaning that the key was down
  // before and is now being released.
  driver_.Post(control, "WM_KEYUP", virtualKey, static_cast<std::int64_t>(0xC0000001));
}

bool Pinewink::Crashed() {
  // Wine's debugger reports an unhandled exception in a window of its own.
  return driver_.FindWindow(WindowQuery::WithTitle("Program Error", true)).has_value();
}

std::optional<ErrorBox> Pinewink::CurrentErrorBox() {
  WindowQuery query = WindowQuery::WithTitle(kApplicationTitle, true);
  query.className = kDialogClass;
  query.pid = app_.WindowsPid();
  std::optional<Hwnd> box = driver_.FindWindow(query);
  if (!box) return std::nullopt;
  ErrorBox found{*box, kApplicationTitle, {}};
  // If several statics have text, the last one wins; if none has, the box is returned with an
  // empty text.
  for (const Control& control : Controls(driver_, *box)) {
    // The message box keeps its text in a static control; the icon's static has none.
    if (control.className == "Static" && !control.text.empty()) found.text = control.text;
  }
  return found;
}

ErrorBox Pinewink::WaitForErrorBox(std::chrono::milliseconds deadline) {
  std::optional<ErrorBox> box;
  // The predicate stores what it finds, so the box returned is the very one that ended the wait.
  WaitUntil([&] { return (box = CurrentErrorBox()).has_value(); }, deadline);
  if (!box) throw std::runtime_error("no error box appeared");
  return *box;
}

void Pinewink::Dismiss(const ErrorBox& box) {
  PressButton(driver_, box.hwnd, kIdOk);
  // A box raised while another was up (a timer's failure reported during the first box) runs
  // inside the first one's modal loop: OK takes the first one off the screen at once, but the
  // window itself lives on until the later box has been answered.  Gone from the screen is
  // what the user sees as closed.
  const bool offTheScreen = WaitUntil([&] {
    const WindowFacts facts = driver_.Info(box.hwnd);
    return !facts.exists || !facts.visible;
  });
  if (!offTheScreen) throw std::runtime_error("the error box did not close");
}

bool Pinewink::Twinkles(std::chrono::milliseconds deadline) {
  // The rectangle is read once, so the tree must stay where it is while the pictures are compared.
  Rect where = driver_.Info(Ornament()).windowRect;
  auto crop = [&] {
    Image screen =
        TakeScreenshot(ArtifactDir() / ("twinkle-" + std::to_string(++screenshots_) + ".png"));
    std::vector<Pixel> pixels;
    // The crop is limited to the screen: a window from x = -10 to 50 gives columns 0 to 49.
    // Without the limit, At would be asked for pixels outside the image.
    for (int y = std::max(where.top, 0); y < std::min(where.bottom, screen.height); ++y) {
      for (int x = std::max(where.left, 0); x < std::min(where.right, screen.width); ++x) {
        pixels.push_back(screen.At(x, y));
      }
    }
    return pixels;
  };
  std::vector<Pixel> first = crop();
  // Every later picture is compared with the first one, not with the one before it, so a slow
  // change counts too.
  return WaitUntil([&] { return crop() != first; }, deadline);
}

bool Pinewink::MenuOpens() {
  OpenMenu();
  xdo::Key("Escape");
  // The result speaks for the closing on Escape; trouble with opening the menu comes out of
  // OpenMenu.
  return WaitUntil([&] { return !OpenMenuWindow(); });
}

std::optional<std::chrono::milliseconds> Pinewink::WaitForExit(std::chrono::milliseconds deadline) {
  // The time runs from this call, so a test should make it right after the action that ends the
  // program.
  auto start = std::chrono::steady_clock::now();
  if (!app_.WaitForExit(deadline)) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

std::filesystem::path CopyProgramFolder(const std::filesystem::path& into,
                                        const std::string& leftOut) {
  // The target is wiped before anything is copied, so it must never be the bin folder the files
  // come from.
  std::filesystem::remove_all(into);
  std::filesystem::create_directories(into);
  for (const char* name : {"pinewink.exe", "libmpg123-0.dll", "elamp.esp"}) {
    // An empty leftOut equals none of the names, so all three files are copied.
    if (name == leftOut) continue;
    std::filesystem::copy_file(Win32Bin() / name, into / name);
  }
  return into;
}

}  // namespace e2e
