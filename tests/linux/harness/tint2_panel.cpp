/*
 * Writes a tint2 configuration into the artifact folder and starts tint2 on it as a child process
 * that the object owns.
 */
#include "harness/tint2_panel.h"

#include <fstream>
#include <vector>

#include "harness/desktop.h"

namespace linux_e2e {

Tint2Panel::Tint2Panel(const std::string& position, const std::string& monitor) {
  const std::filesystem::path config = ArtifactDir() / "tint2rc";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before tint2 reads it.
  std::ofstream(config) << "panel_items = T\n"
                        << "panel_size = 100% " << kPanelSize << "\n"
                        << "panel_position = " << position << "\n"
                        << "panel_monitor = " << monitor << "\n"
                        << "panel_layer = top\n"
                        << "strut_policy = follow_size\n";
  process_ = std::make_unique<e2e::ChildProcess>(
      std::vector<std::string>{"tint2", "-c", config.string()}, ArtifactDir() / "tint2.log");
}

}  // namespace linux_e2e
