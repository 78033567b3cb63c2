#!/usr/bin/env bash
# Makes two sets of the sample disc's IFO files (no VOBs, a few KB each) for
# the tests of reading damaged discs:
#   OUT/intact/VIDEO_TS    the sample disc's IFO files as they are
#   OUT/damaged/VIDEO_TS   the same, with one count in VIDEO_TS.IFO changed
# SAMPLE is the sample disc's folder (scripts/make-sample-disc.sh), OUT
# defaults to build/damaged-disc.
#
# The change: the command table of the disc's first-play program chain
# claims 4096 post commands, more than a table holds (255 in all). libdvdread
# 6.1 frees that table twice when it meets this, which ends the process that
# reads the disc. The places are found through the file's own offsets, so the
# change stays right if the sample disc's layout moves. Same bytes on every run.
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

ifo=$work/damaged/VIDEO_TS/VIDEO_TS.IFO
firstPlay=$(number "$ifo" $((0x84)) 4)                           # the first-play chain's byte address
commands=$((firstPlay + $(number "$ifo" $((firstPlay + 0xe4)) 2)))  # its command table
postCount=$((commands + 2))                                       # pre count, post count, cell count
[[ $(number "$ifo" "$postCount" 2) -lt 256 ]] || { echo "make-damaged-disc: unexpected layout" >&2; exit 1; }
printf '\x10\x00' | dd of="$ifo" bs=1 seek="$postCount" conv=notrunc status=none

mkdir -p "$out"
rm -rf "$out/intact" "$out/damaged"
mv "$work/intact" "$work/damaged" "$out/"
