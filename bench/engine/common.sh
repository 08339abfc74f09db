# Shared by the engine benchmarks: the optimised esplay and the 10-minute test file.
# shellcheck shell=bash
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
media="$top/build/bench-media"
mkdir -p "$media"

# ESPLAY may name a built esplay; otherwise the bench preset (Release, no sanitizers) builds one.
esplay_binary() {
  if [ -n "${ESPLAY:-}" ]; then
    echo "$ESPLAY"
    return
  fi
  cmake --preset bench >/dev/null && cmake --build "$top/build/bench" --target esplay elamp >/dev/null ||
    { echo "bench: cannot build esplay; set ESPLAY=path/to/esplay" >&2; exit 1; }
  echo "$top/build/bench/bin/esplay"
}

# A music-like 10-minute VBR file (noise and a sweeping tone, lame -V 2), made once.
long_file() {
  local mp3="$media/ten-minutes.mp3"
  if [ ! -f "$mp3" ]; then
    sox -q -n -r 44100 -c 2 -b 16 "$media/ten-minutes.wav" synth 600 pinknoise sine 110-1760 vol 0.4
    lame --quiet -V 2 "$media/ten-minutes.wav" "$mp3"
    rm -f "$media/ten-minutes.wav"
  fi
  echo "$mp3"
}

# The first N seconds of the long file, for the real-time benchmark.
short_file() {
  local seconds=$1 mp3="$media/first-$1-seconds.mp3"
  if [ ! -f "$mp3" ]; then
    sox -q -n -r 44100 -c 2 -b 16 "$media/short.wav" synth "$seconds" pinknoise sine 110-1760 vol 0.4
    lame --quiet -V 2 "$media/short.wav" "$mp3"
    rm -f "$media/short.wav"
  fi
  echo "$mp3"
}

# CPU seconds of one command: perf's task clock (exact) when perf is there, else GNU time's
# user + system (10 ms steps).
cpu_seconds() {
  if command -v perf >/dev/null 2>&1; then
    perf stat -x, -e task-clock "$@" 2>&1 >/dev/null | awk -F, '$3 ~ /task-clock/ { printf "%.4f\n", $1 / 1000 }'
  else
    measure "$@" | awk '{ print $1 }'
  fi
}

# CPU seconds (user + system) and peak resident KiB of one command: "CPU KIB".
measure() {
  local out
  out=$(mktemp)
  /usr/bin/time -f "%U %S %M" -o "$out" "$@" >/dev/null 2>&1
  awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$out"
  rm -f "$out"
}
