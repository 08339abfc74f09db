#!/usr/bin/env bash
# The real-sound test of the Windows engine: records the test environment's null sink while the
# probe (a Windows program, under Wine) plays a tone twice through waveOut or DirectSound,
# restarting on mode 3, then lets the probe judge the recording. Exits 77 (skipped) outside the
# test environment.
set -euo pipefail
# shellcheck source=probe_steps.sh source-path=SCRIPTDIR
source "$(dirname "$0")/probe_steps.sh"
probe_arguments "$@"
work=$(mktemp -d)
parec_pid=""
cleanup() {
  [ -n "$parec_pid" ] && kill "$parec_pid" 2>/dev/null && wait "$parec_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
start_recording "$PINEWINK_NULL_SINK" "$work/rec.raw"
wine "$probe" play "$media/tone.mp3" "$output"
sleep 0.3
stop_recording
wine "$probe" judge "$work/rec.raw" 2 2.0
