// The program entry on the Linux desktop: hands the GTK backend, with the program's compiled
// pictures as its resources, and the media controls of the session bus to the start-up
// sequence.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/pinewink.h"
#include "art/Art.h"
#include "forms/Application.h"
#include "forms/Text.h"
#include "forms/gtk/GtkBackend.h"
#include "mpris/mpris_service.h"

int main() {
  try {
    forms::gtk::GtkBackend platform(
        [](const std::wstring& name) { return art::Find(forms::ToUtf8(name)); });
    // An exception that escapes a window or timer callback is reported the way every handler's
    // failure is: in the application's error box, and the loop goes on.
    platform.SetExceptionHandler([](const std::exception& e) {
      if (forms::Application) {
        forms::Application->HandleException(e);
      } else {
        std::fprintf(stderr, "pinewink: %s\n", e.what());
      }
    });
    // On the session bus, where the desktop's media keys and media box look for players.
    mpris::Service mediaControls;
    return RunPinewink(platform, &mediaControls);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pinewink: %s\n", e.what());  // no display: nowhere else to say it
    return 1;
  }
}
