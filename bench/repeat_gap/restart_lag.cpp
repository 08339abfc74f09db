// The engine alone: a file played again and again on one handle, the next play started as soon as
// the mode reads 3 (or --wait seconds later, as the program's check comes up to a second after
// the end), each play's time from ESPlay to mode 3 printed beside the file's length. What lies
// over the length is the time the music took to be heard plus the time the end took to be seen:
// no timer of the program's stands in between. With --reopen the file is closed and opened again
// between plays, as MusicBox does between entries. Run by bench/repeat_gap/run --engine.
//
//   restart_lag MODULE FILE.mp3 [--plays N] [--wait SECONDS] [--reopen]
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "elamp.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Engine {
#define RESTART_LAG_MEMBER(result, name, params) name##Proc name = nullptr;
  ELAMP_ENTRIES(RESTART_LAG_MEMBER)
#undef RESTART_LAG_MEMBER
};

bool Load(const char* path, Engine& e) {
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!module) return false;
  bool complete = true;
#define RESTART_LAG_BIND(result, name, params)                 \
  e.name = reinterpret_cast<name##Proc>(dlsym(module, #name)); \
  complete = complete && e.name;
  ELAMP_ENTRIES(RESTART_LAG_BIND)
#undef RESTART_LAG_BIND
  return complete;
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: restart_lag MODULE FILE.mp3 [--plays N] [--wait S] [--reopen]\n");
    return 2;
  }
  int plays = 10;
  double wait = 0;
  bool reopen = false;
  for (int i = 3; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--reopen")) {
      reopen = true;
    } else if (!std::strcmp(argv[i], "--plays") && i + 1 < argc) {
      plays = std::stoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--wait") && i + 1 < argc) {
      wait = std::stod(argv[++i]);
    } else {
      std::fprintf(stderr, "restart_lag: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  Engine e;
  if (!Load(argv[1], e)) {
    std::fprintf(stderr, "restart_lag: cannot load the engine %s\n", argv[1]);
    return 1;
  }
  ESHandle h = e.ESInitModule();
  if (!e.ESSetInputName(h, argv[2]) || !e.ESOpen(h)) {
    std::fprintf(stderr, "restart_lag: cannot open %s\n", argv[2]);
    return 1;
  }
  int32_t lengthMs = 0;
  e.ESGetSize(h, &lengthMs);
  std::printf("%s, %d ms, %s %.2f s after mode 3\n", argv[2], lengthMs,
              reopen ? "closed, opened and started" : "started again", wait);
  double worst = -1e9, sum = 0;
  for (int play = 0; play < plays; ++play) {
    if (play > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    if (play > 0 && reopen) {
      e.ESClose(h);
      e.ESSetInputName(h, argv[2]);
      e.ESOpen(h);
    }
    if (!e.ESInitStream(h)) {
      std::fprintf(stderr, "restart_lag: ESInitStream failed (%d)\n", e.ESLastError(h));
      return 1;
    }
    const Clock::time_point started = Clock::now();
    e.ESPlay(h);
    while (e.ESGetPlayerMode(h) != ES_MODE_ENDED)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double over = Since(started) - lengthMs / 1000.0;
    std::printf("play %2d: ESPlay to mode 3 %.3f s over the length\n", play + 1, over);
    if (play > 0) {
      worst = std::max(worst, over);
      sum += over;
    }
  }
  if (plays > 1)
    std::printf("plays after the first: mean %.3f s, most %.3f s over the length\n",
                sum / (plays - 1), worst);
  e.ESDeInitModule(h);
  return 0;
}
