# shellcheck shell=bash
# The steps that the scripts around the Windows sound probe share; sourced, after `set -euo
# pipefail`, by sound_under_wine.sh and frozen_server_under_wine.sh.

# probe_arguments PROBE.exe MEDIA waveout|directsound: sets probe, media and output; exits 77
# (skipped) outside the test environment, whose null sink the recordings need.
# shellcheck disable=SC2034  # the three are read by the script that sources this
probe_arguments() {
  local usage
  usage="usage: $(basename "$0") PROBE.exe MEDIA waveout|directsound"
  probe=${1:?$usage}
  media=${2:?$usage}
  output=${3:?$usage}
  if [ -z "${PINEWINK_NULL_SINK:-}" ]; then
    echo "skipped: PINEWINK_NULL_SINK is not set; run inside scripts/with-testenv"
    exit 77
  fi
}

# start_recording SINK FILE: records SINK's monitor into FILE (raw 16-bit stereo at 44.1 kHz, as
# the probe's judge reads it) and returns once the first 50 ms have arrived, so that nothing
# played after it is missed.  Sets parec_pid.
start_recording() {
  parec -d "$1.monitor" --raw --latency-msec=10 --format=s16le --rate=44100 --channels=2 >"$2" &
  parec_pid=$!
  for _ in $(seq 500); do
    [ "$(stat -c %s "$2")" -gt 4410 ] && break
    sleep 0.01
  done
}

# stop_recording: ends the recording that start_recording began.
stop_recording() {
  kill "$parec_pid"
  wait "$parec_pid" 2>/dev/null || true
  parec_pid=""
}
