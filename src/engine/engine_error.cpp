/*
 * Turns caught exceptions and system error codes into the code and reason text that a failure
 * carries, falling back to less detail where no words are to be had.
 */
#include "engine/engine_error.h"

#include <new>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>

#include "base/utf8.h"
#endif

namespace elamp {

Failure FailureOf(std::exception_ptr caught, int32_t otherwise) {
  try {
    // Rethrowing lets the handlers sort by type, the derived ones before std::exception, which
    // would otherwise catch them too. The pointer must not be null.
    std::rethrow_exception(caught);
  } catch (const EngineError& error) {
    return error.AsFailure();
  } catch (const std::bad_alloc&) {
    return {ES_ERR_MEMORY, {}};
  } catch (const std::exception& error) {
    return {otherwise, error.what()};
  } catch (...) {
    return {otherwise, {}};
  }
}

// generic_category's words are strerror's, without its shared buffer: several playback threads
// may fail at once.
std::string ErrnoReason(const std::string& doing, int error) {
  if (error == 0) return doing;  // the call failed without saying why
  return doing + ": " + std::generic_category().message(error);
}

#ifdef _WIN32
std::string WindowsReason(const std::string& doing, unsigned long code) {
  wchar_t* words = nullptr;
  // The system allocates the text and stores its address in words, hence the cast and the
  // LocalFree. Inserts such as %1 stay as they are, since no arguments are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text = length > 0 ? std::wstring(words, length) : std::wstring();
  if (words) LocalFree(words);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                           text.back() == L'.'))
    text.pop_back();
  if (!text.empty()) return doing + ": " + base::ToUtf8(text);
  // 0x, eight digits and the terminator take 11 characters.
  char number[16];
  std::snprintf(number, sizeof number, "0x%08lX", code);
  return doing + ": error " + number;
}
#endif

}  // namespace elamp
