# shellcheck shell=bash
# shellcheck disable=SC2034  # the variables set here are the sourcing script's
# A headless sway for bench/wayland/run (sourced): one output of the X display's size drawn in
# memory by the pixman renderer, one wallpaper colour, no XWayland, no bar, no input devices.
# sway refuses to run as root, so it runs as the user that scripts/setup creates, in a runtime
# folder of its own (mode 700, that user's); root's clients reach its socket all the same.
#   sway_up WIDTH HEIGHT    sets sway_pid, swaybg_pid (its wallpaper client, or empty) and
#                           sway_client_env (the variables a client needs), or exits
#   sway_down               stops both by PID and removes the folder
sway_user=pinewink-compositor
sway_pid=""
swaybg_pid=""
sway_runtime=""
sway_client_env=()

sway_up() {
  local width=$1 height=$2
  id "$sway_user" >/dev/null 2>&1 || {
    echo "bench/wayland/run: no user $sway_user: run scripts/setup" >&2
    exit 1
  }
  sway_runtime=$(mktemp -d /tmp/pinewink-bench-sway-XXXXXX)
  chmod 700 "$sway_runtime"
  printf '%s\n' "output * bg #336699 solid_color" \
    "output HEADLESS-1 resolution ${width}x${height} scale 1" \
    "xwayland disable" "default_border none" \
    'for_window [title="Bare twinkle"] floating enable' >"$sway_runtime/config"
  chown -R "$sway_user:" "$sway_runtime"
  setpriv --reuid="$(id -u "$sway_user")" --regid="$(id -g "$sway_user")" --clear-groups \
    env -i HOME="$sway_runtime" XDG_RUNTIME_DIR="$sway_runtime" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$sway_runtime/config" \
    </dev/null >"$sway_runtime.log" 2>&1 &
  sway_pid=$!
  local socket="" name _
  for _ in $(seq 300); do
    kill -0 "$sway_pid" 2>/dev/null || break
    for name in "$sway_runtime"/wayland-*; do
      [ -S "$name" ] && socket=${name##*/}
    done
    [ -n "$socket" ] && break
    sleep 0.1
  done
  if [ -z "$socket" ]; then
    echo "bench/wayland/run: sway did not start; the end of its log:" >&2
    tail -n 20 "$sway_runtime.log" >&2
    exit 1
  fi
  sway_client_env=(env -u DISPLAY "WAYLAND_DISPLAY=$socket" "XDG_RUNTIME_DIR=$sway_runtime")
  # sway draws the wallpaper through a client of its own (swaybg), which leaves sway's process
  # tree; it is ours if it has our runtime folder.
  local pid
  for _ in $(seq 100); do
    for pid in $(pgrep -x swaybg || true); do
      { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null |
        grep -qx "XDG_RUNTIME_DIR=$sway_runtime" && swaybg_pid=$pid
    done
    [ -n "$swaybg_pid" ] && break
    sleep 0.1
  done
}

sway_down() {
  local pid _
  for pid in $sway_pid $swaybg_pid; do
    kill -TERM "$pid" 2>/dev/null || continue
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  done
  [ -n "$sway_pid" ] && { wait "$sway_pid" 2>/dev/null || true; }
  [ -n "$sway_runtime" ] && rm -rf "$sway_runtime" "$sway_runtime.log"
  sway_pid="" swaybg_pid="" sway_runtime="" sway_client_env=()
}
