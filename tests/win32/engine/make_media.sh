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
# Made beside the folder and renamed into it file by file: test runs side by side (shards) each
# make the media, and a test of one must never read a file that another is still writing.  Nor
# one that another has just made differently: sox dithers its 16-bit output with a new random
# seed each time unless told to repeat itself (-R), and a tone dithered otherwise is encoded
# otherwise (up to ~80 apart in the decoded samples), so that a case that played tone.mp3 of one
# run and then read tone.ref.wav of another saw the track's samples come out wrong.
work=$(mktemp -d "$out.making.XXXXXX")
trap 'rm -rf "$work"' EXIT
tone() {  # name rate channels seconds lame-options
  sox -R -q -n -r "$2" -c "$3" -b 16 "$work/$1.wav" synth "$4" sine 440 vol 0.5
  lame --quiet $5 "$work/$1.wav" "$work/$1.mp3"
  "${mpg123[@]}" -q --resync-limit -1 -w "$work/$1.ref.wav" "$work/$1.mp3"
}
tone tone 44100 2 2 "-b 128"
tone mono8k 8000 1 1 "-b 16"
cp "$work/tone.mp3" "$work/tön ёлка 松.mp3"
for made in "$work"/*.mp3 "$work"/*.ref.wav; do mv -f "$made" "$out/"; done
