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

mkdir -p "$out"
rm -rf "$out/intact" "$out/damaged" "$out/badjump"
mv "$work/intact" "$work/damaged" "$work/badjump" "$out/"
