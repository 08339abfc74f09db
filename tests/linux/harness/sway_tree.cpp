#include "harness/sway_tree.h"

#include <sstream>

#include "harness/process.h"

namespace linux_e2e {

namespace {

// Runs a jq program on the tree, with $name bound to the name given; its lines of output.
std::string Jq(const std::string& treeJson, const std::string& name, const std::string& program) {
  const e2e::CommandResult result =
      e2e::Run({"jq", "-n", "-r", "--argjson", "tree", treeJson, "--arg", "name", name, program});
  return result.Succeeded() ? result.out : std::string();
}

std::optional<LayoutRect> ReadRect(std::istringstream& fields) {
  LayoutRect r;
  if (!(fields >> r.x >> r.y >> r.width >> r.height)) return std::nullopt;
  return r;
}

}  // namespace

std::optional<SwayWindow> WindowInTree(const std::string& treeJson, const std::string& title) {
  // Every view (it has a pid) under each output, the scratchpad's hidden one too.
  std::istringstream fields(Jq(treeJson, title, R"(
    $tree | .nodes[] | select(.type == "output") | .name as $output
    | .. | objects | select(has("pid") and .name == $name)
    | [$output, (if .type == "floating_con" then 1 else 0 end),
       .rect.x, .rect.y, .rect.width, .rect.height] | @tsv)"));
  SwayWindow window;
  int floating = 0;
  if (!(fields >> window.output >> floating)) return std::nullopt;
  const std::optional<LayoutRect> rect = ReadRect(fields);
  if (!rect) return std::nullopt;
  window.rect = *rect;
  window.floating = floating != 0;
  return window;
}

std::optional<LayoutRect> OutputInTree(const std::string& treeJson, const std::string& name) {
  std::istringstream fields(Jq(treeJson, name, R"(
    $tree | .nodes[] | select(.type == "output" and .name == $name)
    | [.rect.x, .rect.y, .rect.width, .rect.height] | @tsv)"));
  return ReadRect(fields);
}

}  // namespace linux_e2e
