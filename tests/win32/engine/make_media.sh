#!/usr/bin/env bash
# Makes the media the engine's Windows tests play, with the Linux tools (the tests themselves run
# under Wine): tones encoded by lame, the references decoded by `mpg123 -w`, and a copy under a
# name outside the ANSI code page. The references come from the Windows build of mpg123 (the
# command after the folder, e.g. "wine .../mpg123.exe"): its synthesis rounds differently from
# the x86-64 one, and the engine must match the libmpg123 it ships with.
set -euo pipefail
out=${1:?usage: make_media.sh FOLDER [MPG123 COMMAND...]}
shift
mpg123=(mpg123)
[ $# -eq 0 ] || mpg123=("$@")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tone() {  # name rate channels seconds lame-options
  sox -q -n -r "$2" -c "$3" -b 16 "$work/$1.wav" synth "$4" sine 440 vol 0.5
  lame --quiet $5 "$work/$1.wav" "$out/$1.mp3"
  "${mpg123[@]}" -q --resync-limit -1 -w "$out/$1.ref.wav" "$out/$1.mp3"
}
tone tone 44100 2 2 "-b 128"
tone mono8k 8000 1 1 "-b 16"
cp "$out/tone.mp3" "$out/tön ёлка 松.mp3"
