#!/usr/bin/env bash
# Makes sets of the sample disc's IFO files (no VOBs, a few KB each) for the
# tests of reading damaged discs:
#   OUT/intact/VIDEO_TS    the sample disc's IFO files as they are
#   OUT/damaged/VIDEO_TS   the same, with one count in VIDEO_TS.IFO changed:
#                          the command table of the disc's first-play program
#                          chain claims 4096 post commands, more than a table
#                          holds (255 in all). libdvdread 6.1 frees that table
#                          twice, which ends the process that reads the disc.
#   OUT/badjump/VIDEO_TS   the same, with the first-play program's jump to
#                          title 1 made a jump to title 99, which the disc does
#                          not have. libdvdread reads it without complaint;
#                          libdvdnav, which libvlc's DVD module plays discs
#                          with, ends the process on an assertion.
# and whole discs (the sample disc's IFO and BUP files, its VOBs linked) with a
# few bytes of title set 1 (VTS_01_0.IFO) changed, each accepted by the disc
# reader's helper and each ending libvlc's DVD module (libdvdnav) once played
# to the place:
#   OUT/menujump       the root menu's pre-command (8 bytes at 6436, "set the
#                      highlighted button") made "jump to title 99": showing
#                      the root menu ends libdvdnav on an assertion in its VM.
#   OUT/titleendjump   title 1's post-command (8 bytes at 4356, "exit") made
#                      "jump to title 99": the end of title 1 does the same.
#   OUT/chaptermenu    the third menu's pre-command "link to program chain 1"
#                      made "... 99" (1 byte at 7023, IFO and BUP), which also
#                      makes it a chapter menu: showing it ends libdvdnav on
#                      an assertion (an unknown command).
#   OUT/audiomenu      the audio menu's program map offset (2 bytes at 6712)
#                      pointed past its program chain: showing the audio menu
#                      ends libdvdnav on an assertion (a cell 0 to play).
# (libdvdnav 6.1 as libvlc 3.0 uses it; each is checked by the tests.)
# SAMPLE is the sample disc's folder (scripts/make-sample-disc.sh), OUT
# defaults to build/damaged-disc.
#
# The places are found through the file's own offsets, so the changes stay
# right if the sample disc's layout moves. Same bytes on every run.
set -euo pipefail

sample=${1:?usage: make-damaged-disc.sh SAMPLE [OUT]}
out=${2:-build/damaged-disc}

# A big-endian number of $3 bytes at byte $2 of file $1.
number() {
  local value=0 byte
  for byte in $(od -An -tu1 -v -j "$2" -N "$3" "$1"); do value=$((value * 256 + byte)); done
  echo "$value"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/intact/VIDEO_TS"
cp "$sample"/VIDEO_TS/*.IFO "$work/intact/VIDEO_TS/"
cp -r "$work/intact" "$work/damaged"
cp -r "$work/intact" "$work/badjump"

ifo=$work/intact/VIDEO_TS/VIDEO_TS.IFO
firstPlay=$(number "$ifo" $((0x84)) 4)                           # the first-play chain's byte address
commands=$((firstPlay + $(number "$ifo" $((firstPlay + 0xe4)) 2)))  # its command table
postCount=$((commands + 2))                                       # pre count, post count, cell count
firstCommand=$((commands + 8))                                    # after the counts and the end address
unexpected() { echo "make-damaged-disc: unexpected layout: $1" >&2; exit 1; }
[[ $(number "$ifo" "$postCount" 2) -lt 256 ]] || unexpected "post commands"
# The first pre-command is "jump to title 1" (0x3002, the title in byte 5).
[[ $(number "$ifo" "$firstCommand" 2) -eq $((0x3002)) && $(number "$ifo" $((firstCommand + 5)) 1) -eq 1 ]] ||
  unexpected "first-play command"

patch() {  # file offset bytes
  printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
patch "$work/damaged/VIDEO_TS/VIDEO_TS.IFO" "$postCount" '\x10\x00'
patch "$work/badjump/VIDEO_TS/VIDEO_TS.IFO" $((firstCommand + 5)) '\x63'

# Whole discs: IFO and BUP copied and changed, the VOBs linked. The bytes
# changed are checked first, so that a change of the sample disc's layout
# fails here rather than making a disc that is no longer damaged as said.
vts=VIDEO_TS/VTS_01_0
expect() {  # offset hex-bytes what
  [[ $(od -An -tx1 -v -j "$1" -N $(( ${#2} / 2 )) "$sample/$vts.IFO" | tr -d ' \n') == "$2" ]] || unexpected "$3"
}
expect 6436 5600000004000000 "root menu pre-command"
expect 4356 3001000000000000 "title 1 post-command"
expect 7023 01 "third menu's link"
expect 6712 0104 "audio menu program map offset"
whole() {  # name
  mkdir -p "$work/$1/VIDEO_TS"
  cp "$sample"/VIDEO_TS/*.IFO "$sample"/VIDEO_TS/*.BUP "$work/$1/VIDEO_TS/"
  for vob in "$sample"/VIDEO_TS/*.VOB; do ln -s "$(realpath "$vob")" "$work/$1/VIDEO_TS/"; done
}
whole menujump
patch "$work/menujump/$vts.IFO" 6436 '\x30\x02\x00\x00\x00\x63\x00\x00'
patch "$work/menujump/$vts.BUP" 6436 '\x30\x02\x00\x00\x00\x63\x00\x00'
whole titleendjump
patch "$work/titleendjump/$vts.IFO" 4356 '\x30\x02\x00\x00\x00\x63\x00\x00'
patch "$work/titleendjump/$vts.BUP" 4356 '\x30\x02\x00\x00\x00\x63\x00\x00'
whole chaptermenu
patch "$work/chaptermenu/$vts.IFO" 7023 '\x63'
patch "$work/chaptermenu/$vts.BUP" 7023 '\x63'
whole audiomenu
patch "$work/audiomenu/$vts.IFO" 6712 '\x07\xff'
patch "$work/audiomenu/$vts.BUP" 6712 '\x07\xff'

mkdir -p "$out"
damages=(intact damaged badjump menujump titleendjump chaptermenu audiomenu)
for name in "${damages[@]}"; do rm -rf "${out:?}/$name"; mv "$work/$name" "$out/"; done
