/*
 * Picks the tree's first frame out of a protocol trace that is fed in one line at a time. Each
 * line is parsed into a message and matched against a few requests and one event; other lines are
 * dropped. The lines must come in trace order, since each step uses what earlier ones stored:
 * get_layer_surface ties a layer surface to its wl_surface, set_anchor selects the tree, attach
 * and frame gather state, commit takes it over, and done gives the time shown.
 */
#include "first_frame_trace.h"

#include <charconv>
#include <string>

namespace bench {

namespace {

// Anchor bits of the layer-shell protocol.
constexpr std::uint32_t kAnchorBottom = 2, kAnchorRight = 8;

// The views point into the line given to Parse, so a Message must not outlive it; what is kept
// from one line to the next is copied out as numbers.
struct Message {
  std::uint32_t stampUs = 0;
  bool sent = false;
  std::string_view interface;
  std::uint32_t object = 0;
  std::string_view name;
  std::vector<std::string_view> args;
};

// The whole text must be decimal digits that fit 32 bits: empty text, a sign, "30x" or an overflow
// gives nothing.
std::optional<std::uint32_t> Number(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The object id of an argument "wl_surface@30" or "new id wl_callback@37"; nothing for "nil".
std::optional<std::uint32_t> ObjectId(std::string_view arg) {
  const size_t at = arg.rfind('@');
  if (at == std::string_view::npos) return std::nullopt;
  return Number(arg.substr(at + 1));
}

// The arguments between the parentheses, split at the commas outside quoted strings.
std::vector<std::string_view> Arguments(std::string_view list) {
  std::vector<std::string_view> args;
  bool quoted = false;
  size_t from = 0;
  // Runs one step past the end so that the last argument, which no comma follows, is pushed too.
  for (size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size() && list[i] == '"') quoted = !quoted;
    if (i == list.size() || (list[i] == ',' && !quoted)) {
      std::string_view arg = list.substr(from, i - from);
      while (!arg.empty() && arg.front() == ' ') arg.remove_prefix(1);
      if (!arg.empty()) args.push_back(arg);
      from = i + 1;
    }
  }
  return args;
}

std::optional<Message> Parse(std::string_view line) {
  if (line.empty() || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  const size_t dot = line.find('.');
  if (close == std::string_view::npos || dot > close) return std::nullopt;
  const auto ms = Number(line.substr(1, dot - 1));
  const auto us = Number(line.substr(dot + 1, close - dot - 1));
  if (!ms || !us) return std::nullopt;
  Message m;
  m.stampUs = *ms * 1000u + *us;  // wraps as the printed 32-bit value did
  std::string_view rest = line.substr(close + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest.substr(0, 3) == "-> ") {
    m.sent = true;
    rest.remove_prefix(3);
  }
  const size_t at = rest.find('@');
  const size_t period = rest.find('.', at == std::string_view::npos ? 0 : at);
  const size_t open = rest.find('(');
  if (at == std::string_view::npos || period == std::string_view::npos ||
      open == std::string_view::npos || open < period || rest.back() != ')')
    return std::nullopt;
  m.interface = rest.substr(0, at);
  const auto object = Number(rest.substr(at + 1, period - at - 1));
  if (!object) return std::nullopt;
  m.object = *object;
  m.name = rest.substr(period + 1, open - period - 1);
  m.args = Arguments(rest.substr(open + 1, rest.size() - open - 2));
  return m;
}

}  // namespace

void FirstFrameTrace::Line(std::string_view line) {
  const std::optional<Message> m = Parse(line);
  if (!m) return;
  if (m->sent && m->interface == "zwlr_layer_shell_v1" && m->name == "get_layer_surface" &&
      m->args.size() >= 2) {
    const auto layer = ObjectId(m->args[0]), surface = ObjectId(m->args[1]);
    if (layer && surface) surfaceOfLayer_[*layer] = *surface;
  } else if (m->sent && m->interface == "zwlr_layer_surface_v1" && m->name == "set_anchor" &&
             m->args.size() == 1) {
    const auto anchor = Number(m->args[0]);
    const auto found = surfaceOfLayer_.find(m->object);
    // Exactly these two bits, 2 | 8 = 10: a surface with further anchors is not taken for the
    // tree.
    if (anchor && *anchor == (kAnchorBottom | kAnchorRight) && found != surfaceOfLayer_.end())
      tree_ = found->second;
  } else if (m->sent && m->interface == "wl_surface" && tree_ != 0 && m->object == tree_) {
    if (m->name == "attach" && !m->args.empty()) {
      bufferAttached_ = m->args[0] != "nil";
    } else if (m->name == "frame" && !m->args.empty()) {
      if (const auto callback = ObjectId(m->args[0])) requestedCallbacks_.push_back(*callback);
    } else if (m->name == "commit") {
      // An attached buffer stays in force, so later commits count as frames even without a new
      // attach, until nil is attached.
      if (bufferAttached_) {
        if (++framesCommitted_ == 1) committedUs_ = m->stampUs;
        committedCallbacks_.insert(requestedCallbacks_.begin(), requestedCallbacks_.end());
      }
      // Emptied after a commit without a buffer too, so that the answer to its callback cannot
      // pass for a shown frame.
      requestedCallbacks_.clear();
    }
  } else if (!m->sent && m->interface == "wl_callback" && m->name == "done" && !shownMs_ &&
             committedCallbacks_.count(m->object) && m->args.size() == 1) {
    shownMs_ = Number(m->args[0]);
  }
}

}  // namespace bench
