/*
 * Keeps windows, timers and modal choices in plain containers, so a test decides what happens and
 * when, while directories and listings come from the real disk. Timer handlers run only inside
 * Advance, which the modal calls also use to let time pass while a box or dialog is up. Answers
 * wait in one queue per kind of modal call and must be scripted before the call that takes them.
 * Many calls also append a line to the log, so the log gives their order across windows, dialogs
 * and file calls.
 */
#include "forms/sim/SimBackend.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "forms/FileMask.h"
#include "forms/MonitorShare.h"
#include "forms/Text.h"
#include "forms/sim/SimCanvas.h"

namespace forms::sim {

SimBackend::SimBackend() {
  // A 1024 x 768 screen with a 30-pixel taskbar at the bottom, as Windows reports it.
  metrics_[Metric::CxScreen] = 1024;
  metrics_[Metric::CyScreen] = 768;
  metrics_[Metric::CxFullScreen] = 1024;
  metrics_[Metric::CyMaximized] = 746;
  // The bottom edge is the screen height less the taskbar: 768 - 30 = 738.
  workArea_ = Rect{0, 0, 1024, 738};
  // With an error code a failure does not throw; currentDir_ is then left empty, and relative
  // paths resolve against the process's own directory.
  std::error_code ec;
  currentDir_ = std::filesystem::current_path(ec).wstring();
}

SimBackend::~SimBackend() = default;

std::unique_ptr<WindowPeer> SimBackend::CreateWindowPeer(const WindowParams& params,
                                                         WindowListener& listener) {
  // The caller owns the peer; windows_ keeps a bare pointer in creation order, so Forget has to
  // run before the peer is gone. Ids count up from 1 and are not handed out again.
  auto window = std::make_unique<SimWindowPeer>(*this, params, listener, nextWindowId_++);
  windows_.push_back(window.get());
  Record("Create #" + std::to_string(window->id));
  return window;
}

void SimBackend::Forget(SimWindowPeer* w) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), w), windows_.end());
  // Cleared as well, or ActiveWindow would hand out a dangling pointer.
  if (active_ == w) active_ = nullptr;
}

TimerId SimBackend::StartTimer(unsigned intervalMs, std::function<void()> onTick) {
  // Only timers still running count against the limit, so stopping one makes room for another. A
  // refusal is the id 0.
  if (timerLimit_ > 0 && static_cast<int>(timers_.size()) >= timerLimit_) return 0;
  const TimerId id = timerIds_.Next(timers_);
  timers_[id] = Timer{intervalMs, now_ + intervalMs, std::move(onTick)};
  return id;
}

void SimBackend::StopTimer(TimerId id) {
  timers_.erase(id);
}

int SimBackend::ActiveTimerCount() const {
  return static_cast<int>(timers_.size());
}

void SimBackend::Advance(unsigned ms) {
  const uint64_t target = now_ + ms;
  // The search starts afresh each round, because a handler may have added or erased timers. With
  // one 100 ms timer started at 0, Advance(250) ticks at 100 and 200, then leaves the clock at 250
  // and the next tick due at 300.
  for (;;) {
    // The earliest due tick; among equal times the timer started first.
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.due <= target && (next == timers_.end() || it->second.due < next->second.due))
        next = it;
    }
    if (next == timers_.end()) break;
    Timer& timer = next->second;
    // A handler that opens a modal box advances the clock itself, perhaps past ticks this loop
    // still has to fire; the clock must not run backwards for them.
    now_ = std::max(now_, timer.due);
    // Moved on before the handler runs: the handler may erase this timer, and the reference would
    // then dangle. An interval of 0 counts as 1 ms, since otherwise the timer would stay due and
    // the loop would never end.
    timer.due += std::max(1u, timer.interval);
    std::function<void()> tick = timer.onTick;  // the handler may stop or restart its timer
    tick();
  }
  // A nested Advance may have gone beyond this call's target already; the later time stands.
  now_ = std::max(now_, target);
}

void SimBackend::RunMessageLoop() {
  // Tests drive time themselves; the loop "runs" until told to quit.
  quitPosted = false;
}

void SimBackend::QuitMessageLoop() {
  quitPosted = true;
  Record("Quit");
}

SimBackend::Modal SimBackend::NextModal(std::deque<Modal>& script, const char* what) {
  // Callers note the call in their record before they come here, so it can still be inspected
  // after this throws.
  if (script.empty()) throw std::logic_error(std::string("no scripted answer for the ") + what);
  Modal next = script.front();
  script.pop_front();
  return next;
}

void SimBackend::ShowErrorBox(WindowPeer* owner, const std::wstring& caption,
                              const std::wstring& text) {
  errorBoxes.push_back({owner ? owner->Handle() : 0, caption, text});
  Record("ErrorBox " + ToUtf8(text));
  // The time set applies to every later box until it is changed, unlike a dialog's, which belongs
  // to one answer.
  if (errorBoxMs_) Advance(errorBoxMs_);
}

std::optional<std::wstring> SimBackend::RunOpenDialog(const OpenDialogParams& params) {
  openDialogs.push_back(params);
  Record("OpenDialog");
  Modal modal = NextModal(openScript_, "open dialog");
  // Timers fire here, before the caller has its answer. The answer is already off the queue, so a
  // tick that opens another dialog of this kind takes the following one.
  if (modal.msUp) Advance(modal.msUp);
  return modal.answer;
}

std::optional<std::wstring> SimBackend::RunFolderDialog(const FolderDialogParams& params) {
  folderDialogs.push_back(params);
  Record("FolderDialog");
  Modal modal = NextModal(folderScript_, "folder dialog");
  if (modal.msUp) Advance(modal.msUp);
  return modal.answer;
}

std::optional<int> SimBackend::TrackPopupMenu(WindowPeer*, const std::vector<MenuEntry>& entries,
                                              Point screen) {
  menus.push_back({entries, screen});
  Record("Menu " + std::to_string(screen.x) + "," + std::to_string(screen.y));
  if (menuScript_.empty()) throw std::logic_error("no scripted menu choice");
  std::optional<std::wstring> caption = menuScript_.front();
  menuScript_.pop_front();
  if (!caption) return std::nullopt;
  // The result is an index into entries with separators counted: for Open, a separator and Exit,
  // choosing "Exit" gives 2. Of equal captions the first wins.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].separator && entries[i].caption == *caption) return static_cast<int>(i);
  }
  throw std::logic_error("the menu has no item " + ToUtf8(*caption));
}

void SimBackend::ScriptOpenDialog(std::optional<std::wstring> answer, unsigned msUp) {
  openScript_.push_back({std::move(answer), msUp});
}

void SimBackend::ScriptFolderDialog(std::optional<std::wstring> answer, unsigned msUp) {
  folderScript_.push_back({std::move(answer), msUp});
}

void SimBackend::ScriptMenuChoice(std::optional<std::wstring> caption) {
  menuScript_.push_back(std::move(caption));
}

void SimBackend::ScriptDrag(std::vector<Point> moves, bool released) {
  dragScript_.push_back({std::move(moves), released});
}

int SimBackend::SystemMetric(Metric m) {
  // A metric that was never set reads as 0, and is stored as such.
  return metrics_[m];
}

void SimBackend::SetWorkAreaListener(std::function<void()> onChange) {
  // Replaces the listener before it; an empty function leaves nobody listening.
  workAreaListener_ = std::move(onChange);
}

bool SimBackend::ShowsOnAMonitor(const Rect& r) {
  return monitors_.empty() || ShowsMostOf(r, monitors_);
}

void SimBackend::AnnounceWorkAreaChange() {
  Record("WorkAreaChanged");
  // A copy: the listener may replace or drop itself while it runs.
  if (const std::function<void()> listener = workAreaListener_) listener();
}

// The sim's canvas measures with a fixed pitch; so does the sim's screen.
Point SimBackend::MeasureText(const std::wstring& text, const TFont& font) {
  return SimCanvas().TextExtent(text, font);
}

void SimBackend::DrawFocusRectOnScreen(const Rect& r) {
  focusRects.push_back(r);
  Record("FocusRect " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom));
}

void SimBackend::ShellOpen(const std::wstring& target) {
  shellOpened.push_back(target);
  Record("ShellOpen " + ToUtf8(target));
}

std::optional<std::vector<uint8_t>> SimBackend::LoadBitmapResource(const std::wstring& name) {
  if (!resources) return std::nullopt;
  return resources(name);
}

SimWindowPeer* SimBackend::FindWindow(const std::wstring& caption) const {
  // Hidden windows are searched too, and of several with the same caption the oldest is found.
  for (SimWindowPeer* w : windows_) {
    if (w->caption == caption) return w;
  }
  return nullptr;
}

bool SimBackend::TaskbarButtonShown() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const SimWindowPeer* w) {
    return w->visible && w->params.owner == nullptr && w->params.kind != WindowKind::Hint;
  });
}

// --- the file system: the real disk, with attributes that Linux cannot hold marked by tests --

namespace {
// The short (8.3) name the system gives a name that is not one already, as "X~1.MP3" for
// "x.mp3a"; empty for a name that fits.  The system matches a pattern against both names, so
// "*.mp3" lets "x.mp3a" through by its short name.  Every short name here ends in ~1: the sim
// does not number names that would collide.
std::wstring ShortNameOf(const std::wstring& name) {
  const size_t dot = name.rfind(L'.');
  const std::wstring base = dot == std::wstring::npos ? name : name.substr(0, dot);
  const std::wstring ext = dot == std::wstring::npos ? L"" : name.substr(dot + 1);
  auto fits = [](const std::wstring& part, size_t most) {
    return part.size() <= most && part.find_first_of(L". +,;=[]") == std::wstring::npos;
  };
  // Both parts must fit. "Long name.html" fails on all counts and becomes "LONGNA~1.HTM": the
  // space is dropped, the base is cut to six characters to leave room for ~1, and the extension to
  // three. ".bashrc" has an empty base and becomes "~1.BAS".
  if (!base.empty() && fits(base, 8) && fits(ext, 3)) return {};
  auto shortPart = [](const std::wstring& part, size_t most) {
    std::wstring out;
    for (wchar_t ch : part) {
      if (out.size() == most) break;
      if (ch == L'.' || ch == L' ') continue;
      out.push_back(static_cast<wchar_t>(std::towupper(ch)));
    }
    return out;
  };
  const std::wstring shortExt = shortPart(ext, 3);
  return shortPart(base, 6) + L"~1" + (shortExt.empty() ? L"" : L"." + shortExt);
}
}  // namespace

bool SimBackend::SetCurrentDir(const std::wstring& path) {
  std::error_code ec;
  std::filesystem::path p(path);
  // Relative to the sim's own directory; the process's is never changed.
  if (p.is_relative()) p = std::filesystem::path(currentDir_) / p;
  if (!std::filesystem::is_directory(p, ec)) return false;
  currentDir_ = std::filesystem::weakly_canonical(p, ec).wstring();
  Record("SetCurrentDir " + ToUtf8(currentDir_));
  return true;
}

std::wstring SimBackend::CurrentDir() {
  return currentDir_;
}

std::optional<std::vector<DirectoryEntry>> SimBackend::ListDirectory(const std::wstring& path,
                                                                     const std::wstring& mask) {
  std::error_code ec;
  std::filesystem::path dir(path);
  if (dir.is_relative()) dir = std::filesystem::path(currentDir_) / dir;
  std::filesystem::directory_iterator it(dir, ec);
  // A folder that cannot be opened gives no list at all, which differs from the empty list of a
  // folder where nothing matches.
  if (ec) return std::nullopt;
  std::vector<DirectoryEntry> entries;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    const std::wstring name = it->path().filename().wstring();
    const std::wstring shortName = ShortNameOf(name);
    if (!MatchesMask(name, mask) && (shortName.empty() || !MatchesMask(shortName, mask))) continue;
    // The key into hiddenFiles and systemFiles, compared as text: a test must mark the file by the
    // folder's path as joined above plus the name, with any ".." left in.
    const std::wstring full = it->path().wstring();
    DirectoryEntry entry;
    entry.name = name;
    // A link to a folder counts as a folder; an entry whose type cannot be read is listed as a
    // file.
    entry.directory = it->is_directory(ec);
    entry.hidden = name.starts_with(L".") || hiddenFiles.count(full) > 0;
    entry.system = systemFiles.count(full) > 0;
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace forms::sim
