#!/usr/bin/env bash
# The Windows engine while the sound server hangs: a PulseAudio of the test's own is stopped
# (SIGSTOP) while the probe plays through waveOut or DirectSound under Wine; the probe times the
# entries that must not wait on it. Then the server is thawed, and the probe's next track is
# recorded and must be heard whole. Exits 77 (skipped) outside the test environment.
set -euo pipefail
# shellcheck source=probe_steps.sh source-path=SCRIPTDIR
source "$(dirname "$0")/probe_steps.sh"
probe_arguments "$@"
# Short, under /tmp: a socket path has a length limit.
work=$(mktemp -d /tmp/elamp-frozen.XXXXXX)
sink=elamp_frozen_null
server_pid="" probe_pid="" parec_pid=""
cleanup() {
  for pid in $parec_pid $probe_pid; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$server_pid" ]; then
    kill -KILL "$server_pid" 2>/dev/null || true  # a stopped process dies of SIGKILL too
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Off every session bus: even with -n the daemon takes the name org.PulseAudio1 on the session
# bus, which dbus-x11 starts for the X display on first use, and a second server there (the test
# environment's and this one) ends at start with "D-Bus name org.PulseAudio1 already taken".  An
# address where no bus listens, and no DISPLAY to start one for, keep it off.
env -u DISPLAY DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" \
  HOME="$work" XDG_RUNTIME_DIR="$work" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
  --disallow-exit --use-pid-file=no --log-target="file:$work/pulseaudio.log" \
  -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" \
  -L "module-null-sink sink_name=$sink norewinds=1" >/dev/null 2>&1 &
server_pid=$!
export PULSE_SERVER="unix:$work/native"
for _ in $(seq 200); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null

wait_for() {  # file
  for _ in $(seq 600); do
    [ -e "$1" ] && return 0
    kill -0 "$probe_pid" 2>/dev/null || { echo "the probe ended early"; exit 1; }
    sleep 0.1
  done
  echo "timed out waiting for $1"
  exit 1
}

mkdir "$work/stage"
wine "$probe" hang "$media/tone.mp3" "$output" "$work/stage" &
probe_pid=$!
wait_for "$work/stage/playing"
kill -STOP "$server_pid"
# Long enough for the device's queue to fill: the engine's thread then waits in the audio system.
sleep 1.5
touch "$work/stage/frozen"
wait_for "$work/stage/measured"
kill -CONT "$server_pid"

start_recording "$sink" "$work/rec.raw"
touch "$work/stage/thawed"
status=0
wait "$probe_pid" || status=$?
probe_pid=""
sleep 0.3
stop_recording
wine "$probe" judge "$work/rec.raw" 1 2.0 || status=1
exit $status
