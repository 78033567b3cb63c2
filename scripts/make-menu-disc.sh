#!/usr/bin/env bash
# Makes a second small DVD-Video, NTSC and with menus, for the integration
# tests of places and menus:
#   OUT/VIDEO_TS (OUT defaults to build/menu-disc)
#
# What the disc holds (the tests rely on it):
#   the disc starts in its main menu (the VMG's title menu), four buttons:
#           title 1, title 2, title set 1's root menu, its chapter menu
#   title 1 (titleset 1): 16:9 NTSC, 60 s, chapters at 0, 12, 24, 36 and
#           48 s (as far as the GOPs allow: the IFO tells exactly); audio
#           streams English, German, French (AC-3); subtitle streams German
#           and English, shown from 1 s to 59 s; runs on into title 2
#   title 2 (titleset 2): 4:3 NTSC, 15 s, chapters at 0 and 7 s; English
#           audio; ends into the main menu
#   titleset 1 menus: root (play, audio menu, subtitle menu, chapter menu),
#           audio (one button per stream), subtitle (one per stream) and
#           chapter (chapters 2 to 4); every button ends in title 1
#   titleset 2: no menus
#
# The output is the same bytes on every run and takes a few seconds.
set -euo pipefail

out=${1:-build/menu-disc}
VIDEO_FORMAT=NTSC
VIDEO_BITRATE=600k
source "$(dirname "$0")/disc-pieces.sh"

# Title 1: moving test picture, one tone per language, two subtitle bars.
ff -f lavfi -i "testsrc=size=$size:rate=$rate:duration=60" \
   -f lavfi -i "$(tone 330 60)" -f lavfi -i "$(tone 440 60)" -f lavfi -i "$(tone 550 60)" \
   -map 0:v -map 1:a -map 2:a -map 3:a "${dvdvideo[@]}" -aspect 16:9 "${ac3[@]}" \
   "${bitexact[@]}" -f dvd "$work/title1-plain.mpg"
subtitle "$work/title1-plain.mpg" "$work/title1-de.mpg" 0 400 00:00:01.00 00:00:59.00
subtitle "$work/title1-de.mpg" "$work/title1.mpg" 1 340 00:00:01.00 00:00:59.00

# Title 2: another test picture in 4:3, English only.
ff -f lavfi -i "testsrc2=size=$size:rate=$rate:duration=15" -f lavfi -i "$(tone 660 15)" \
   -map 0:v -map 1:a "${dvdvideo[@]}" -aspect 4:3 "${ac3[@]}" \
   "${bitexact[@]}" -f dvd "$work/title2.mpg"

make_menu main-menu maroon film short setup chapters
make_menu root-menu navy play audio subtitle chapters
make_menu audio-menu darkgreen en de fr
make_menu subtitle-menu purple de en
make_menu chapter-menu teal two three four

cat >"$work/disc.xml" <<XML
<dvdauthor dest="$work/disc">
  <vmgm>
    <fpc>jump menu 1;</fpc>
    <menus>
      <video format="ntsc" aspect="4:3"/>
      <audio lang="en"/>
      <pgc entry="title">
        <button name="film">jump title 1;</button>
        <button name="short">jump title 2;</button>
        <button name="setup">jump titleset 1 menu entry root;</button>
        <button name="chapters">jump titleset 1 menu entry ptt;</button>
        <vob file="$work/main-menu.mpg" pause="inf"/>
      </pgc>
      <!-- title 1 runs on into title 2, of another title set, through here -->
      <pgc>
        <pre>jump title 2;</pre>
      </pgc>
    </menus>
  </vmgm>
  <titleset>
    <menus>
      <video format="ntsc" aspect="4:3"/>
      <audio lang="en"/>
      <pgc entry="root">
        <button name="play">jump title 1;</button>
        <button name="audio">jump menu entry audio;</button>
        <button name="subtitle">jump menu entry subtitle;</button>
        <button name="chapters">jump menu entry ptt;</button>
        <vob file="$work/root-menu.mpg" pause="inf"/>
      </pgc>
      <pgc entry="audio">
        <button name="en">audio=0; jump title 1;</button>
        <button name="de">audio=1; jump title 1;</button>
        <button name="fr">audio=2; jump title 1;</button>
        <vob file="$work/audio-menu.mpg" pause="inf"/>
      </pgc>
      <pgc entry="subtitle">
        <button name="de">subtitle=64; jump title 1;</button>
        <button name="en">subtitle=65; jump title 1;</button>
        <vob file="$work/subtitle-menu.mpg" pause="inf"/>
      </pgc>
      <pgc entry="ptt">
        <button name="two">jump title 1 chapter 2;</button>
        <button name="three">jump title 1 chapter 3;</button>
        <button name="four">jump title 1 chapter 4;</button>
        <vob file="$work/chapter-menu.mpg" pause="inf"/>
      </pgc>
    </menus>
    <titles>
      <video format="ntsc" aspect="16:9" widescreen="nopanscan"/>
      <audio lang="en"/>
      <audio lang="de"/>
      <audio lang="fr"/>
      <subpicture lang="de"/>
      <subpicture lang="en"/>
      <pgc>
        <vob file="$work/title1.mpg" chapters="0,0:12,0:24,0:36,0:48"/>
        <post>call vmgm menu 2;</post>
      </pgc>
    </titles>
  </titleset>
  <titleset>
    <titles>
      <video format="ntsc" aspect="4:3"/>
      <audio lang="en"/>
      <pgc>
        <vob file="$work/title2.mpg" chapters="0,0:07"/>
        <post>call vmgm menu entry title;</post>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
author "$work/disc.xml" "$out"
