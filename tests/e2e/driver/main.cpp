// wdriver: the end-to-end tests' eyes and hands inside Wine.  Run under the same wineserver as
// the program being tested; every answer is "key=value" lines on stdout, exit status 0 on
// success and 1 with an "error=..." line otherwise.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <optional>
#include <string>

#include "arguments.h"
#include "dialog_controls.h"
#include "displays.h"
#include "file_lock.h"
#include "output.h"
#include "process_facts.h"
#include "responsiveness.h"
#include "window_facts.h"

namespace wdriver {
namespace {

// Printed to stdout when no command is given, and again ahead of the error for an unknown one. Its
// lines mirror the comparisons in Dispatch, so a command added there needs a line here as well.
const char kUsage[] =
    "usage: wdriver COMMAND ...\n"
    "  find [--title T] [--class C] [--pid P] [--visible] [--timeout MS]   hwnd=...\n"
    "  wait-gone HWND [--timeout MS]                 gone=1\n"
    "  info HWND                                     every fact of one window\n"
    "  windows PID                                   one window=... line per top-level window\n"
    "  taskbar PID                                   taskbar_buttons=N and their window= lines\n"
    "  processes [EXE]                               process=PID exe=NAME lines\n"
    "  post HWND MSG [WPARAM [LPARAM]]               MSG: a number, WM_CLOSE, WM_APP+N, ...\n"
    "  resources PID                                 GDI/USER objects, handles, memory\n"
    "  metrics NAME|INDEX...                         SM_CXSCREEN=1024 ...\n"
    "  workarea                                      work_area=left top right bottom\n"
    "  monitors                                      monitor=DEVICE left top right bottom...\n"
    "  set-display DEVICE W H X Y                    that mode at that place; 0 0: detached\n"
    "  point X Y                                     the windows under a screen point\n"
    "  foreground                                    the foreground window\n"
    "  terminate PID [CODE]                          ends a process at once\n"
    "  controls HWND                                 one control=... line per child window\n"
    "  set-text HWND UTF8HEX                         WM_SETTEXT with that text\n"
    "  responsiveness HWND MS                        longest_ms=N: the slowest WM_NULL answer\n"
    "  hold-file UTF8HEX MS                          held=1, then keeps it open unshared\n";

// One symbolic name with its number. Messages and metrics share this type so that a single Lookup
// serves both tables.
struct NamedValue {
  const wchar_t* name;
  int value;
};

// The names that post accepts, matched whole and with their case. A message without an entry can
// still be given as a number or as an offset from one that has an entry, such as WM_USER+5.
const NamedValue kMessages[] = {
    {L"WM_CLOSE", WM_CLOSE},
    {L"WM_QUIT", WM_QUIT},
    {L"WM_COMMAND", WM_COMMAND},
    {L"WM_SYSCOMMAND", WM_SYSCOMMAND},
    {L"WM_KEYDOWN", WM_KEYDOWN},
    {L"WM_KEYUP", WM_KEYUP},
    {L"WM_CHAR", WM_CHAR},
    {L"WM_LBUTTONDOWN", WM_LBUTTONDOWN},
    {L"WM_LBUTTONUP", WM_LBUTTONUP},
    {L"WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK},
    {L"WM_RBUTTONDOWN", WM_RBUTTONDOWN},
    {L"WM_RBUTTONUP", WM_RBUTTONUP},
    {L"WM_USER", WM_USER},
    {L"WM_APP", WM_APP},
};

// The names that metrics accepts; an index that is not listed can be asked for by its number.
const NamedValue kMetrics[] = {
    {L"SM_CXSCREEN", SM_CXSCREEN},
    {L"SM_CYSCREEN", SM_CYSCREEN},
    {L"SM_CXFULLSCREEN", SM_CXFULLSCREEN},
    {L"SM_CYFULLSCREEN", SM_CYFULLSCREEN},
    {L"SM_CYCAPTION", SM_CYCAPTION},
    {L"SM_CXBORDER", SM_CXBORDER},
    {L"SM_CYBORDER", SM_CYBORDER},
    {L"SM_CXFIXEDFRAME", SM_CXFIXEDFRAME},
    {L"SM_CYFIXEDFRAME", SM_CYFIXEDFRAME},
    {L"SM_CXICON", SM_CXICON},
    {L"SM_CYICON", SM_CYICON},
    {L"SM_CXSMICON", SM_CXSMICON},
    {L"SM_CYSMICON", SM_CYSMICON},
    {L"SM_CXDOUBLECLK", SM_CXDOUBLECLK},
    {L"SM_CYDOUBLECLK", SM_CYDOUBLECLK},
    {L"SM_CXDRAG", SM_CXDRAG},
    {L"SM_CYDRAG", SM_CYDRAG},
    {L"SM_CMOUSEBUTTONS", SM_CMOUSEBUTTONS},
    {L"SM_CXVIRTUALSCREEN", SM_CXVIRTUALSCREEN},
    {L"SM_CYVIRTUALSCREEN", SM_CYVIRTUALSCREEN},
};

// A name from the table, "NAME+N", or a plain number.
std::optional<long long> Lookup(const NamedValue* table, size_t count, const std::wstring& text) {
  // A plain number is taken before the table is searched, so it need not match any entry.
  if (auto number = ParseNumber(text)) return static_cast<long long>(*number);
  std::wstring name = text;
  long long offset = 0;
  // What follows the first plus sign must itself be a number, or the whole text is refused.
  // WM_APP+1 splits into the name WM_APP and the offset 1, and the loop below returns 0x8000 + 1 =
  // 0x8001.
  if (size_t plus = text.find(L'+'); plus != std::wstring::npos) {
    auto extra = ParseNumber(text.substr(plus + 1));
    if (!extra) return std::nullopt;
    name = text.substr(0, plus);
    offset = static_cast<long long>(*extra);
  }
  for (size_t i = 0; i < count; ++i) {
    if (name == table[i].name) return table[i].value + offset;
  }
  return std::nullopt;
}

// A missing or unreadable --timeout counts as 0, with which Find and WaitGone check once and give
// up without sleeping.
DWORD TimeoutOf(const Arguments& args) {
  auto text = args.Option(L"--timeout");
  auto value = text ? ParseNumber(*text) : std::nullopt;
  return value ? static_cast<DWORD>(*value) : 0;
}

// The first positional argument as a process id. The empty result covers both a missing and an
// unreadable one, and each caller turns it into its own error line.
std::optional<DWORD> ProcessArgument(const Arguments& args) {
  if (args.Positional().empty()) return std::nullopt;
  auto value = ParseNumber(args.Positional()[0]);
  if (!value) return std::nullopt;
  return static_cast<DWORD>(*value);
}

std::optional<HWND> HandleArgument(const Arguments& args) {
  if (args.Positional().empty()) return std::nullopt;
  return ParseHandle(args.Positional()[0]);
}

int Find(const Arguments& args) {
  WindowQuery query;
  query.title = args.Option(L"--title");
  query.className = args.Option(L"--class");
  query.visibleOnly = args.Flag(L"--visible");
  if (auto pid = args.Option(L"--pid")) {
    auto value = ParseNumber(*pid);
    // An unreadable id is an error rather than a dropped criterion, because the search could then
    // settle on another program's window.
    if (!value) return Fail("--pid needs a number");
    query.processId = static_cast<DWORD>(*value);
  }
  DWORD deadline = GetTickCount() + TimeoutOf(args);
  for (;;) {
    if (HWND window = FindWindowMatching(query)) {
      PrintLine("hwnd", HandleText(window));
      return 0;
    }
    // The unsigned difference is read as signed, so it stays right when the tick counter wraps to
    // 0 after about 49.7 days: a deadline of 0x10 seen at 0xFFFFFFF0 leaves 0x20, or 32 ms. This
    // holds for timeouts below 2^31 ms; a longer one would look already past. The check comes
    // after the search, so even a timeout of 0 looks once.
    if (static_cast<LONG>(deadline - GetTickCount()) <= 0) return Fail("no such window");
    Sleep(20);
  }
}

// Polls every 20 ms until IsWindow denies the handle. A hidden window still exists and keeps this
// waiting, while a handle that names no window counts as gone at once.
int WaitGone(const Arguments& args) {
  auto window = HandleArgument(args);
  if (!window) return Fail("wait-gone needs a window handle");
  DWORD deadline = GetTickCount() + TimeoutOf(args);
  while (IsWindow(*window)) {
    if (static_cast<LONG>(deadline - GetTickCount()) <= 0) return Fail("window still exists");
    Sleep(20);
  }
  PrintLine("gone", 1);
  return 0;
}

int Info(const Arguments& args) {
  auto window = HandleArgument(args);
  if (!window) return Fail("info needs a window handle");
  PrintWindowFacts(*window);
  return 0;
}

int Windows(const Arguments& args) {
  auto pid = ProcessArgument(args);
  if (!pid) return Fail("windows needs a process id");
  for (HWND window : WindowsOfProcess(*pid)) PrintWindowSummary(window);
  return 0;
}

int Taskbar(const Arguments& args) {
  auto pid = ProcessArgument(args);
  if (!pid) return Fail("taskbar needs a process id");
  // Collected before anything is printed, because the count goes out ahead of the window lines.
  std::vector<HWND> buttons;
  for (HWND window : WindowsOfProcess(*pid)) {
    if (WouldHaveTaskbarButton(window)) buttons.push_back(window);
  }
  PrintLine("taskbar_buttons", static_cast<long long>(buttons.size()));
  for (HWND window : buttons) PrintWindowSummary(window);
  return 0;
}

// Without an argument the name is empty, which asks ListProcesses for every process. Finding none
// is still a success, with no lines printed.
int Processes(const Arguments& args) {
  std::wstring name = args.Positional().empty() ? L"" : args.Positional()[0];
  for (const ProcessEntry& entry : ListProcesses(name)) {
    std::string line =
        "process=" + std::to_string(entry.processId) + " exe=" + OneLine(entry.exeName) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}

// Queues the message and returns without waiting for the window, so posted=1 says that the message
// was queued, not that it has been handled.
int Post(const Arguments& args) {
  const auto& p = args.Positional();
  if (p.size() < 2) return Fail("post needs a window handle and a message");
  auto window = ParseHandle(p[0]);
  auto message = Lookup(kMessages, std::size(kMessages), p[1]);
  // An omitted parameter is 0, while one that is given but unreadable stays empty and is refused
  // below, before anything is posted.
  auto wParam = p.size() > 2 ? ParseNumber(p[2]) : std::optional<unsigned long long>(0);
  auto lParam = p.size() > 3 ? ParseNumber(p[3]) : std::optional<unsigned long long>(0);
  if (!window || !message || !wParam || !lParam) return Fail("bad post arguments");
  if (!PostMessageW(*window, static_cast<UINT>(*message), static_cast<WPARAM>(*wParam),
                    static_cast<LPARAM>(*lParam))) {
    return Fail("PostMessage failed with error " + std::to_string(GetLastError()));
  }
  PrintLine("posted", 1);
  return 0;
}

int Resources(const Arguments& args) {
  auto pid = ProcessArgument(args);
  if (!pid) return Fail("resources needs a process id");
  return PrintResources(*pid);
}

// Each line is keyed by the argument as typed: SM_CXSCREEN is index 0, so asking for SM_CXSCREEN
// and 0 prints the same value under two keys. Lines already printed stay in the output when a
// later name turns out to be unknown.
int Metrics(const Arguments& args) {
  for (const std::wstring& name : args.Positional()) {
    auto index = Lookup(kMetrics, std::size(kMetrics), name);
    if (!index) return Fail("unknown metric " + Utf8(name));
    PrintLine(Utf8(name), GetSystemMetrics(static_cast<int>(*index)));
  }
  return 0;
}

int WorkArea() {
  // SPI_GETWORKAREA describes the primary monitor alone, less the space taken by the taskbar and
  // docked toolbars.
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return Fail("no work area");
  PrintLine("work_area", RectText(area));
  return 0;
}

int SetDisplayCommand(const Arguments& args) {
  const auto& p = args.Positional();
  if (p.size() != 5) return Fail("set-display needs a device, a width, a height, X and Y");
  // Width, height, X and Y in that order, from the four arguments behind the device name. All of
  // them must parse before SetDisplay is called. Detaching needs a place too, since the count must
  // be 5: DEVICE 0 0 0 0.
  std::optional<unsigned long long> numbers[4];
  for (int i = 0; i < 4; ++i)
    if (!(numbers[i] = ParseNumber(p[i + 1]))) return Fail("set-display takes whole numbers");
  return SetDisplay(p[0], static_cast<int>(*numbers[0]), static_cast<int>(*numbers[1]),
                    static_cast<int>(*numbers[2]), static_cast<int>(*numbers[3]));
}

int WindowsAtPoint(const Arguments& args) {
  const auto& p = args.Positional();
  auto x = p.size() > 0 ? ParseNumber(p[0]) : std::nullopt;
  auto y = p.size() > 1 ? ParseNumber(p[1]) : std::nullopt;
  if (!x || !y) return Fail("point needs X and Y");
  POINT point{static_cast<LONG>(*x), static_cast<LONG>(*y)};
  // The window found may be a child control, so its top-level ancestor is printed as well: over a
  // dialog's button, hwnd is the button and root the dialog. Where there is no window the result
  // is null, and root is then null without asking GetAncestor.
  HWND window = WindowFromPoint(point);
  PrintLine("hwnd", HandleText(window));
  PrintLine("root", HandleText(window ? GetAncestor(window, GA_ROOT) : nullptr));
  return 0;
}

// There can be no foreground window for a moment while activation passes from one window to
// another. The null handle is then printed and the command still succeeds, so a caller waiting for
// a certain window has to ask again.
int Foreground() {
  PrintLine("hwnd", HandleText(GetForegroundWindow()));
  return 0;
}

int Terminate(const Arguments& args) {
  auto pid = ProcessArgument(args);
  if (!pid) return Fail("terminate needs a process id");
  // The exit code given to the ended process is 1 when none is named, and also when the one named
  // is unreadable.
  auto code = args.Positional().size() > 1 ? ParseNumber(args.Positional()[1])
                                           : std::optional<unsigned long long>(1);
  return TerminateById(*pid, static_cast<UINT>(code.value_or(1)));
}

int Controls(const Arguments& args) {
  auto window = HandleArgument(args);
  if (!window) return Fail("controls needs a window handle");
  return PrintControls(*window);
}

int SetText(const Arguments& args) {
  auto window = HandleArgument(args);
  if (!window || args.Positional().size() < 2) return Fail("set-text needs a window and a text");
  // The text is handed on as it was typed, still as hex digits, so decoding it is left to
  // SetControlText.
  return SetControlText(*window, args.Positional()[1]);
}

int Responsiveness(const Arguments& args) {
  auto window = HandleArgument(args);
  auto duration = args.Positional().size() > 1 ? ParseNumber(args.Positional()[1]) : std::nullopt;
  if (!window || !duration) return Fail("responsiveness needs a window and a duration in ms");
  return MeasureResponsiveness(*window, static_cast<DWORD>(*duration));
}

int HoldFileCommand(const Arguments& args) {
  const auto& p = args.Positional();
  auto duration = p.size() > 1 ? ParseNumber(p[1]) : std::nullopt;
  // A duration can only be present when there are at least two arguments, so this one check also
  // covers the use of p[0] below.
  if (!duration) return Fail("hold-file needs a file name and a duration in ms");
  return wdriver::HoldFile(p[0], static_cast<DWORD>(*duration));
}

// Names are compared whole, so the order of the tests does not matter. The value returned here
// becomes the exit status of the process.
int Dispatch(const std::wstring& command, const Arguments& args) {
  if (command == L"find") return Find(args);
  if (command == L"wait-gone") return WaitGone(args);
  if (command == L"info") return Info(args);
  if (command == L"windows") return Windows(args);
  if (command == L"taskbar") return Taskbar(args);
  if (command == L"processes") return Processes(args);
  if (command == L"post") return Post(args);
  if (command == L"resources") return Resources(args);
  if (command == L"metrics") return Metrics(args);
  if (command == L"workarea") return WorkArea();
  if (command == L"monitors") return PrintMonitors();
  if (command == L"set-display") return SetDisplayCommand(args);
  if (command == L"point") return WindowsAtPoint(args);
  if (command == L"foreground") return Foreground();
  if (command == L"terminate") return Terminate(args);
  if (command == L"controls") return Controls(args);
  if (command == L"set-text") return SetText(args);
  if (command == L"responsiveness") return Responsiveness(args);
  if (command == L"hold-file") return HoldFileCommand(args);
  // The usage goes out first so that the error line ends the output.
  std::fputs(kUsage, stdout);
  return Fail("unknown command " + Utf8(command));
}

}  // namespace
}  // namespace wdriver

int wmain(int argc, wchar_t** argv) {
  // This has to come before the first output, the usage text included, or earlier lines could
  // leave with a CR before their LF.
  wdriver::UseBinaryStdout();
  if (argc < 2) {
    std::fputs(wdriver::kUsage, stdout);
    // Status 2 sets a call without a command apart from a command that failed; no error line is
    // printed for it.
    return 2;
  }
  // The 2 skips the program name and the command, so the first positional argument is the word
  // after the command.
  int status = wdriver::Dispatch(argv[1], wdriver::Arguments(argc, argv, 2));
  std::fflush(stdout);
  return status;
}
