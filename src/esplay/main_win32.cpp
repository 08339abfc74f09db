// wmain (linked with -municode): the command line as the wide text Windows keeps it in, so that
// a name in any script reaches the engine whole; the ANSI arguments of main would have turned
// what the code page lacks into question marks.
#include <windows.h>

#include "base/utf8.h"
#include "esplay/esplay.h"

int wmain(int argc, wchar_t** argv) {
  // esplay prints UTF-8 (the names as given); a console shows it as such only when told.
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(base::ToUtf8(argv[i]));
  return esplay::RunEsplay(args);
}
