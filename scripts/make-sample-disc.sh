#!/usr/bin/env bash
# Makes a small DVD-Video for trying the player and for its integration tests:
#   OUT/VIDEO_TS (OUT defaults to build/sample-disc)
#
# What the disc holds (the tests rely on it):
#   title 1 (titleset 1): 16:9 PAL, 40 s, chapters at 0, 10, 20 and 30 s;
#           audio streams German, English, Arabic (AC-3); one German subtitle
#           stream, shown from 1 s to 39 s
#   title 2 (titleset 2): 4:3 PAL, 12 s, chapters at 0 and 6 s; English audio
#   titleset 1 menus: a root menu and an audio menu, one button each that
#           plays title 1; no subtitle and no chapter menu (dvdauthor adds a
#           chapter-menu entry that only links to the root menu: no menu of
#           its own)
#   the disc starts with title 1
#
# The output is the same bytes on every run (fixed sources, bit-exact
# encoders, one thread) and takes a few seconds.
set -euo pipefail

out=${1:-build/sample-disc}
VIDEO_FORMAT=PAL
source "$(dirname "$0")/disc-pieces.sh"

# Title 1: moving test picture, one tone per language.
ff -f lavfi -i "testsrc=size=$size:rate=$rate:duration=40" \
   -f lavfi -i "$(tone 440 40)" -f lavfi -i "$(tone 660 40)" -f lavfi -i "$(tone 880 40)" \
   -map 0:v -map 1:a -map 2:a -map 3:a "${dvdvideo[@]}" -aspect 16:9 "${ac3[@]}" \
   "${bitexact[@]}" -f dvd "$work/title1-plain.mpg"
# Its German subtitle: a white bar.
subtitle "$work/title1-plain.mpg" "$work/title1.mpg" 0 480 00:00:01.00 00:00:39.00

# Title 2: a different test picture in 4:3, English only.
ff -f lavfi -i "testsrc2=size=$size:rate=$rate:duration=12" -f lavfi -i "$(tone 550 12)" \
   -map 0:v -map 1:a "${dvdvideo[@]}" -aspect 4:3 "${ac3[@]}" \
   "${bitexact[@]}" -f dvd "$work/title2.mpg"

make_menu root-menu navy play
make_menu audio-menu darkgreen play

cat >"$work/disc.xml" <<EOF
<dvdauthor dest="$work/disc">
  <vmgm>
    <fpc>jump title 1;</fpc>
  </vmgm>
  <titleset>
    <menus>
      <video format="pal" aspect="4:3"/>
      <audio lang="de"/>
      <pgc entry="root">
        <button name="play">jump title 1;</button>
        <vob file="$work/root-menu.mpg" pause="inf"/>
      </pgc>
      <pgc entry="audio">
        <button name="play">jump title 1;</button>
        <vob file="$work/audio-menu.mpg" pause="inf"/>
      </pgc>
    </menus>
    <titles>
      <video format="pal" aspect="16:9" widescreen="nopanscan"/>
      <audio lang="de"/>
      <audio lang="en"/>
      <audio lang="ar"/>
      <subpicture lang="de"/>
      <pgc>
        <vob file="$work/title1.mpg" chapters="0,0:10,0:20,0:30"/>
      </pgc>
    </titles>
  </titleset>
  <titleset>
    <titles>
      <video format="pal" aspect="4:3"/>
      <audio lang="en"/>
      <pgc>
        <vob file="$work/title2.mpg" chapters="0,0:06"/>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
EOF

author "$work/disc.xml" "$out"
