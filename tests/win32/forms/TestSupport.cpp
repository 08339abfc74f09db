/*
 * Gives the window tests a backend, temporary folders, region data and a record of events to
 * compare. The fixture makes the backend and an application window before each test, and
 * MakeWindow hangs further windows on that one as their owner. What happens to those windows
 * reaches a RecordingListener as lines of text, either at once for a sent message or through
 * PumpUntil for a posted one. Windows and messages belong to the thread that made them, so
 * creating, pumping and searching must happen on the same thread.
 */
#include "TestSupport.h"

#include <cstdlib>

namespace forms::win32::test {

// An empty DISPLAY counts as none, just like an unset one.
bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// Each round empties the queue, then tests the condition, then looks at the clock. The condition
// is therefore tested at least once, even with a timeout of 0, and one that comes true with the
// last messages still counts.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (condition()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    // Sleeps until new input or for the time left: with 600 ms to go it waits at most 600. The
    // check above keeps the difference above zero. A condition that changes without a message to
    // this thread is noticed at the next message or at the deadline.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
  }
}

namespace {

// Carries the wanted class and caption into the callback and the matches out. className is only
// borrowed, which is enough because the enumeration ends before its caller returns.
struct Search {
  const wchar_t* className;
  std::wstring caption;
  std::vector<HWND> found;
};

// Returning TRUE keeps the enumeration going, so every match is gathered and not just the first.
// An empty caption matches any text.
BOOL CALLBACK Collect(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  if (ClassOf(window) == search.className &&
      (search.caption.empty() || TextOf(window) == search.caption))
    search.found.push_back(window);
  return TRUE;
}

}  // namespace

HWND FindThreadWindow(const wchar_t* className, const std::wstring& caption) {
  Search search{className, caption, {}};
  EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(&search));
  return search.found.empty() ? nullptr : search.found.front();
}

// EnumChildWindows also visits the children of children, so the result can hold windows deeper
// than the direct children.
std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className) {
  Search search{className, L"", {}};
  EnumChildWindows(parent, &Collect, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Text beyond 511 characters is cut off. The zeroed buffer makes a failed call give an empty
// string.
std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, base);
  // CreateDirectoryW fails on a name that exists, so creating the folder is also what claims the
  // name; when another run holds it, the next number is tried.
  for (unsigned n = GetTickCount();; ++n) {
    std::wstring candidate = std::wstring(base) + L"w32b-" + std::to_wstring(n);
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
  }
}

// Leaves an empty file: the handle is closed at once, so later listing and deleting find it
// unlocked.
std::wstring TempFolder::File(const std::wstring& name, DWORD attributes) const {
  const std::wstring full = path_ + L"\\" + name;
  HANDLE file =
      CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return full;
}

std::wstring TempFolder::Folder(const std::wstring& name) const {
  const std::wstring full = path_ + L"\\" + name;
  CreateDirectoryW(full.c_str(), nullptr);
  return full;
}

TempFolder::~TempFolder() {
  // Two levels are all the tests make.
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((path_ + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      // In a do-while loop continue goes to the condition, so FindNextFileW still moves on.
      if (name == L"." || name == L"..") continue;
      const std::wstring full = path_ + L"\\" + name;
      // DeleteFileW refuses a read-only file, so the attributes are reset first.
      SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(full.c_str());
      else
        DeleteFileW(full.c_str());
    } while (FindNextFileW(find, &data));
    // The search keeps the folder open, so it is closed before the folder itself is removed.
    FindClose(find);
  }
  RemoveDirectoryW(path_.c_str());
}

// Lays out a 4-byte size, the 32-byte header and 16 bytes for each rectangle. The size does not
// count its own 4 bytes: one rectangle gives size 48 and a blob of 52 bytes.
std::vector<uint8_t> RegionBlobOf(const std::vector<RECT>& rects) {
  RGNDATAHEADER header{};
  header.dwSize = sizeof header;
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(rects.size());
  header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  header.rcBound = rects.empty() ? RECT{} : rects.front();
  // Grows the bound around the rectangles: {0,0,5,5} and {0,5,9,9} give {0,0,9,9}.
  for (const RECT& r : rects) UnionRect(&header.rcBound, &header.rcBound, &r);
  const uint32_t size = static_cast<uint32_t>(sizeof header + header.nRgnSize);
  std::vector<uint8_t> blob(4 + size);
  // Low byte first, whatever the machine's own order: 64 becomes 40 00 00 00 in hex.
  for (int i = 0; i < 4; ++i) blob[i] = static_cast<uint8_t>(size >> (8 * i));
  memcpy(blob.data() + 4, &header, sizeof header);
  if (!rects.empty()) memcpy(blob.data() + 4 + sizeof header, rects.data(), header.nRgnSize);
  return blob;
}

// The first call asks for the size in bytes, the second fills the buffer. DWORD elements give
// RGNDATA its alignment, and the size is rounded up to whole ones. A failure in either call gives
// an empty list.
std::vector<RECT> RegionRects(HRGN region) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<DWORD> buffer((size + 3) / 4);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (!size || !GetRegionData(region, size, data)) return {};
  const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  return std::vector<RECT>(rects, rects + data->rdh.nCount);
}

namespace {

std::string ButtonName(TMouseButton b) {
  return b == TMouseButton::mbLeft ? "L" : b == TMouseButton::mbRight ? "R" : "M";
}

// The order is fixed as shift, ctrl, alt, so expected lines must name them in that order.
std::string ShiftName(TShiftState s) {
  std::string text;
  if (s.Shift) text += " shift";
  if (s.Ctrl) text += " ctrl";
  if (s.Alt) text += " alt";
  return text;
}

std::string Where(Point client, Point screen) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) about "literal" + std::string.
  std::string text(" ");
  text += std::to_string(client.x) + "," + std::to_string(client.y);
  text += " @" + std::to_string(screen.x) + "," + std::to_string(screen.y);
  return text;
}

}  // namespace

void RecordingListener::OnPaint(Canvas& canvas) {
  ++paints;
  if (paint) paint(canvas);
}

void RecordingListener::OnMouseDown(TMouseButton b, TShiftState s, Point client, Point screen) {
  events.push_back("down " + ButtonName(b) + ShiftName(s) + Where(client, screen));
}

void RecordingListener::OnMouseMove(TShiftState s, Point client, Point screen) {
  events.push_back("move" + ShiftName(s) + Where(client, screen));
}

void RecordingListener::OnMouseUp(TMouseButton b, TShiftState s, Point client, Point screen) {
  events.push_back("up " + ButtonName(b) + ShiftName(s) + Where(client, screen));
}

void RecordingListener::OnDoubleClick(TMouseButton b, Point client, Point screen) {
  events.push_back("double " + ButtonName(b) + Where(client, screen));
}

void RecordingListener::OnKeyDown(int virtualKey, TShiftState s) {
  events.push_back("key " + std::to_string(virtualKey) + ShiftName(s));
}

// The line is recorded before the callback runs, so "close" is there even when onClose throws.
void RecordingListener::OnCloseRequest() {
  events.push_back("close");
  if (onClose) onClose();
}

void RealWindowTest::SetUp() {
  // Skipping returns from here with backend and app still empty; TearDown runs all the same, and
  // its resets then do nothing.
  if (!HasDisplay())
    GTEST_SKIP() << "needs a display (DISPLAY is unset): run under scripts/with-testenv";
  backend.emplace();
  WindowParams params;
  params.kind = WindowKind::Application;
  params.caption = L"Backend test";
  app = backend->CreateWindowPeer(params, appListener);
}

void RealWindowTest::TearDown() {
  SetExceptionHandler(nullptr);  // process-wide: no test leaves its handler to the next
  // The application window goes before the backend that made it. Windows held in a test's own
  // variables are already gone by now, so the owner outlives them.
  app.reset();
  backend.reset();
}

// The caption is fixed, and the kind test compares against it. The application window is passed as
// owner for each kind, and the window comes back hidden.
std::unique_ptr<WindowPeer> RealWindowTest::MakeWindow(WindowKind kind, const Rect& bounds,
                                                       WindowListener& listener,
                                                       bool doubleClicks) {
  WindowParams params;
  params.kind = kind;
  params.caption = L"Test window";
  params.owner = app.get();
  params.bounds = bounds;
  params.doubleClicks = doubleClicks;
  return backend->CreateWindowPeer(params, listener);
}

}  // namespace forms::win32::test
