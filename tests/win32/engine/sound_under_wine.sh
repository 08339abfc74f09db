#!/usr/bin/env bash
# The real-sound test of the Windows engine: records the test environment's null sink while the
# probe (a Windows program, under Wine) plays a tone twice through waveOut or DirectSound,
# restarting on mode 3, then lets the probe judge the recording. Exits 77 (skipped) outside the
# test environment.
set -euo pipefail
usage="usage: sound_under_wine.sh PROBE.exe MEDIA waveout|directsound"
probe=${1:?$usage}
media=${2:?$usage}
output=${3:?$usage}
if [ -z "${PINEWINK_NULL_SINK:-}" ]; then
  echo "skipped: PINEWINK_NULL_SINK is not set; run inside scripts/with-testenv"
  exit 77
fi
work=$(mktemp -d)
parec_pid=""
cleanup() {
  [ -n "$parec_pid" ] && kill "$parec_pid" 2>/dev/null && wait "$parec_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
parec -d "$PINEWINK_NULL_SINK.monitor" --raw --latency-msec=10 --format=s16le --rate=44100 \
  --channels=2 >"$work/rec.raw" &
parec_pid=$!
for _ in $(seq 500); do
  [ "$(stat -c %s "$work/rec.raw")" -gt 4410 ] && break
  sleep 0.01
done
wine "$probe" play "$media/tone.mp3" "$output"
sleep 0.3
kill "$parec_pid"
wait "$parec_pid" 2>/dev/null || true
parec_pid=""
wine "$probe" judge "$work/rec.raw" 2 2.0
