// handle_census PID: the number of kernel handles that process holds, from the system-wide
// handle table (NtQuerySystemInformation, SystemHandleInformation).  Wine 8 answers 0 to
// GetProcessHandleCount but keeps this table in its server, so a leak of file, event, thread
// or section handles shows here.  Prints "handles=N" and exits 0, or "error=..." and exits 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The layouts ntdll uses for information class 16; not in MinGW's public headers.
struct HandleEntry {
  ULONG ownerPid;
  BYTE objectType;
  BYTE flags;
  USHORT handle;
  PVOID object;
  ACCESS_MASK access;
};

struct HandleTable {
  ULONG count;
  HandleEntry entries[1];
};

constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);

using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

int Fail(const char* why) {
  std::printf("error=%s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: handle_census PID");
  const ULONG pid = std::strtoul(argv[1], nullptr, 0);
  // Through void*: GetProcAddress's generic function type does not convert directly.
  auto query = reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return Fail("no NtQuerySystemInformation");

  // The table grows while we ask; retry with a larger buffer until it fits.
  std::vector<BYTE> buffer(1 << 16);
  LONG status = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    ULONG needed = 0;
    status =
        query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status != kStatusInfoLengthMismatch) break;
    buffer.resize(needed > buffer.size() ? needed + 4096 : buffer.size() * 2);
  }
  if (status < 0) return Fail("NtQuerySystemInformation failed");

  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  long long count = 0;
  for (ULONG i = 0; i < table->count; ++i) {
    if (table->entries[i].ownerPid == pid) ++count;
  }
  std::printf("handles=%lld\n", count);
  return 0;
}
