// What opening the display costs the program: the backend draws with cairo alone, so no GL
// driver is loaded into it (with Mesa's software renderer that is LLVM, tens of megabytes), and
// the switch that keeps GDK from probing GL is not left for the programs it starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "GtkTestSupport.h"

namespace gtk_tests {
namespace {

class BackendStart : public GtkBackendTest {};

TEST_F(BackendStart, LoadsNoGlDriverAndLeavesNoSwitchInTheEnvironment) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    EXPECT_EQ(line.find("/dri/"), std::string::npos) << line;
    EXPECT_EQ(line.find("libGLX"), std::string::npos) << line;
    EXPECT_EQ(line.find("libLLVM"), std::string::npos) << line;
  }
  EXPECT_EQ(std::getenv("GDK_GL"), nullptr);
}

}  // namespace
}  // namespace gtk_tests
