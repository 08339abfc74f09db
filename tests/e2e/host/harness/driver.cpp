/*
 * Each method builds a command line for wdriver.exe, runs it under Wine and parses the text it
 * prints. Call does the running and hands back the raw result; CallChecked sits on top of it and
 * throws unless the command succeeded. Single answers are read as key and value pairs, while
 * window and process listings are read one record a line. No window state is kept between calls,
 * so each answer describes only the moment it was taken.
 */
#include "harness/driver.h"

#include <ostream>
#include <sstream>
#include <stdexcept>

#include "harness/environment.h"
#include "harness/key_values.h"

namespace e2e {

namespace {

Rect ParseRect(const std::string& text) {
  Rect rect;
  std::istringstream in(text);
  // Reads four whole numbers parted by white space: "10 20 110 70" gives a width of 100 and a
  // height of 50. Fewer than four throw; anything after the fourth is ignored.
  if (!(in >> rect.left >> rect.top >> rect.right >> rect.bottom)) {
    throw std::runtime_error("not a rectangle: " + text);
  }
  return rect;
}

bool Flag(const KeyValues& values, std::string_view key) {
  // Any number other than 0 counts as true.
  return values.Number(key) != 0;
}

WindowSummary ParseSummary(const std::string& line) {
  KeyValues record = ParseRecord(line, "title");
  WindowSummary summary;
  summary.hwnd = static_cast<Hwnd>(record.Number("window"));
  summary.pid = static_cast<unsigned>(record.Number("pid"));
  summary.visible = Flag(record, "visible");
  summary.owner = static_cast<Hwnd>(record.Number("owner"));
  summary.topmost = Flag(record, "topmost");
  summary.toolWindow = Flag(record, "toolwindow");
  summary.appWindow = Flag(record, "appwindow");
  summary.taskbarButton = Flag(record, "taskbar_button");
  summary.className = record.Require("class");
  summary.title = record.Get("title").value_or("");
  return summary;
}

std::vector<WindowSummary> ParseSummaries(const std::string& answer) {
  std::vector<WindowSummary> windows;
  std::istringstream in(answer);
  for (std::string line; std::getline(in, line);) {
    // Windows programs often end a line with CR LF and getline takes off only the LF; the CR would
    // otherwise stay on the end of the record.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("window=", 0) == 0) windows.push_back(ParseSummary(line));
  }
  return windows;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << "(" << rect.left << "," << rect.top << ")-(" << rect.right << "," << rect.bottom
             << ")";
}

std::string HwndText(Hwnd window) {
  std::ostringstream out;
  // Hexadecimal with its prefix, so 255 becomes "0xff" and no window becomes "0x0". This is the
  // form in which handles go to the driver and into error texts.
  out << "0x" << std::hex << window;
  return out.str();
}

Driver::Driver(std::filesystem::path exe)
    : exe_(exe.empty() ? Win32Bin() / "wdriver.exe" : std::move(exe)) {}

CommandResult Driver::Call(const std::vector<std::string>& args,
                           std::chrono::milliseconds deadline) {
  // Checked before each run, so that an unbuilt driver is reported by its path and not as some
  // failure of Wine.
  if (!std::filesystem::exists(exe_)) {
    throw std::runtime_error(exe_.string() + " is missing: build the win32 tree first");
  }
  std::vector<std::string> argv = {"wine", exe_.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return Run(argv, deadline);
}

std::string Driver::CallChecked(const std::vector<std::string>& args,
                                std::chrono::milliseconds deadline) {
  // For commands where failure can only be an error. FindWindow and WaitWindowGone use Call
  // directly, because an unsuccessful exit can be an ordinary answer there.
  CommandResult result = Call(args, deadline);
  if (!result.Succeeded()) {
    std::vector<std::string> shown = {"wdriver"};
    shown.insert(shown.end(), args.begin(), args.end());
    throw std::runtime_error(
        CommandLine(shown) + " failed (exit " + std::to_string(result.exitCode) +
        (result.timedOut ? ", timed out" : "") + "):\n" + result.out + result.err);
  }
  return result.out;
}

std::optional<Hwnd> Driver::FindWindow(const WindowQuery& query, std::chrono::milliseconds wait) {
  std::vector<std::string> args = {"find", "--timeout", std::to_string(wait.count())};
  if (query.title) args.insert(args.end(), {"--title", *query.title});
  if (query.className) args.insert(args.end(), {"--class", *query.className});
  if (query.pid) args.insert(args.end(), {"--pid", std::to_string(*query.pid)});
  if (query.visibleOnly) args.push_back("--visible");
  // The driver does the waiting itself. The process gets 60 s on top, so that starting Wine does
  // not use up the wait: a wait of 5 s gives a deadline of 65 s.
  CommandResult result = Call(args, wait + 60s);
  KeyValues answer(result.out);
  if (result.Succeeded()) return static_cast<Hwnd>(answer.Number("hwnd"));
  // Only this error means that the window is absent. Any other failure throws, so a broken driver
  // is not taken for a missing window; an answer without an error key compares unequal and throws
  // too.
  if (answer.Get("error") == "no such window") return std::nullopt;
  throw std::runtime_error("wdriver find failed: " + result.out + result.err);
}

bool Driver::WaitWindowGone(Hwnd window, std::chrono::milliseconds wait) {
  CommandResult result =
      Call({"wait-gone", HwndText(window), "--timeout", std::to_string(wait.count())}, wait + 60s);
  // False stands for every unsuccessful call, including one that ran past its deadline.
  return result.Succeeded();
}

WindowFacts Driver::Info(Hwnd window) {
  KeyValues answer(CallChecked({"info", HwndText(window)}));
  WindowFacts facts;
  facts.hwnd = static_cast<Hwnd>(answer.Number("hwnd"));
  facts.exists = Flag(answer, "exists");
  // For a window that is gone, the remaining fields keep their defaults, so callers must look at
  // `exists` before they trust a zero or an empty text.
  if (!facts.exists) return facts;
  facts.pid = static_cast<unsigned>(answer.Number("pid"));
  facts.className = answer.Require("class");
  facts.title = answer.Require("title");
  facts.visible = Flag(answer, "visible");
  facts.iconic = Flag(answer, "iconic");
  facts.owner = static_cast<Hwnd>(answer.Number("owner"));
  facts.ownerClass = answer.Require("owner_class");
  facts.ownerVisible = Flag(answer, "owner_visible");
  facts.style = static_cast<std::uint32_t>(answer.Number("style"));
  facts.exStyle = static_cast<std::uint32_t>(answer.Number("exstyle"));
  facts.popup = Flag(answer, "popup");
  facts.caption = Flag(answer, "caption");
  facts.topmost = Flag(answer, "topmost");
  facts.toolWindow = Flag(answer, "toolwindow");
  facts.appWindow = Flag(answer, "appwindow");
  facts.taskbarButton = Flag(answer, "taskbar_button");
  facts.windowRect = ParseRect(answer.Require("window_rect"));
  facts.clientRect = ParseRect(answer.Require("client_rect"));
  facts.region = answer.Require("region");
  // The box is optional in the answer and stays all zeros without it. The region_rect key may
  // repeat, one for each rectangle, hence All.
  if (auto box = answer.Get("region_box")) facts.regionBox = ParseRect(*box);
  for (const std::string& rect : answer.All("region_rect")) {
    facts.regionRects.push_back(ParseRect(rect));
  }
  return facts;
}

std::vector<WindowSummary> Driver::Windows(unsigned pid) {
  return ParseSummaries(CallChecked({"windows", std::to_string(pid)}));
}

std::vector<WindowSummary> Driver::TaskbarButtons(unsigned pid) {
  return ParseSummaries(CallChecked({"taskbar", std::to_string(pid)}));
}

std::vector<unsigned> Driver::ProcessIds(const std::string& exeName) {
  std::vector<unsigned> ids;
  std::istringstream in(CallChecked({"processes", exeName}));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("process=", 0) == 0) {
      ids.push_back(static_cast<unsigned>(ParseRecord(line, "exe").Number("process")));
    }
  }
  return ids;
}

void Driver::Post(Hwnd window, const std::string& message, std::uint64_t wParam,
                  std::int64_t lParam) {
  CallChecked({"post", HwndText(window), message, std::to_string(wParam), std::to_string(lParam)});
}

ProcessResources Driver::Resources(unsigned pid) {
  KeyValues answer(CallChecked({"resources", std::to_string(pid)}));
  ProcessResources resources;
  resources.gdiObjects = answer.Number("gdi_objects");
  resources.userObjects = answer.Number("user_objects");
  resources.handles = answer.Number("handles");
  // The three memory figures may be left out of an answer and then read as 0; the counts above are
  // asked for unconditionally.
  resources.workingSet = answer.Get("working_set") ? answer.Number("working_set") : 0;
  resources.peakWorkingSet = answer.Get("peak_working_set") ? answer.Number("peak_working_set") : 0;
  resources.privateBytes = answer.Get("private_bytes") ? answer.Number("private_bytes") : 0;
  resources.running = Flag(answer, "running");
  return resources;
}

int Driver::Metric(const std::string& name) {
  // The answer is keyed by the metric's own name, so the same string is both the argument and the
  // key looked up.
  return static_cast<int>(KeyValues(CallChecked({"metrics", name})).Number(name));
}

Rect Driver::WorkArea() {
  return ParseRect(KeyValues(CallChecked({"workarea"})).Require("work_area"));
}

Hwnd Driver::RootWindowAt(int x, int y) {
  KeyValues answer(CallChecked({"point", std::to_string(x), std::to_string(y)}));
  return static_cast<Hwnd>(answer.Number("root"));
}

Hwnd Driver::Foreground() {
  return static_cast<Hwnd>(KeyValues(CallChecked({"foreground"})).Number("hwnd"));
}

void Driver::Terminate(unsigned pid) {
  CallChecked({"terminate", std::to_string(pid)});
}

}  // namespace e2e
