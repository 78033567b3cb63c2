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
for tool in ffmpeg spumux dvdauthor; do
  command -v "$tool" >/dev/null || { echo "make-sample-disc: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VIDEO_FORMAT=PAL  # dvdauthor and spumux refuse to guess

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
# Encoder settings shared by every clip: DVD-compliant MPEG-2 in a DVD
# program stream, closed GOPs of 10 frames so that chapter points at whole
# seconds fall on a GOP start.
bitexact=(-fflags +bitexact -flags:v +bitexact -flags:a +bitexact -threads 1 -map_metadata -1)
dvdvideo=(-c:v mpeg2video -b:v 1500k -maxrate 4000k -bufsize 1835k -g 10 -bf 2 -flags:v +cgop -sc_threshold 1000000000
          -pix_fmt yuv420p -r 25)
ac3=(-c:a ac3 -b:a 128k -ar 48000 -ac 2)
tone() { echo "sine=frequency=$1:sample_rate=48000:duration=$2"; }

# Title 1: moving test picture, one tone per language.
ff -f lavfi -i "testsrc=size=720x576:rate=25:duration=40" \
   -f lavfi -i "$(tone 440 40)" -f lavfi -i "$(tone 660 40)" -f lavfi -i "$(tone 880 40)" \
   -map 0:v -map 1:a -map 2:a -map 3:a "${dvdvideo[@]}" -aspect 16:9 "${ac3[@]}" \
   "${bitexact[@]}" -f dvd "$work/title1-plain.mpg"

# Its German subtitle: a white bar on a transparent picture.
ff -f lavfi -i "color=c=black@0.0:size=720x576,format=rgba" \
   -vf "drawbox=x=160:y=480:w=400:h=40:color=white@1.0:t=fill" -frames:v 1 \
   "${bitexact[@]}" "$work/subtitle.png"
cat >"$work/subtitle.xml" <<EOF
<subpictures>
  <stream>
    <spu start="00:00:01.00" end="00:00:39.00" image="$work/subtitle.png"/>
  </stream>
</subpictures>
EOF
spumux -s 0 "$work/subtitle.xml" <"$work/title1-plain.mpg" >"$work/title1.mpg" 2>"$work/spumux-title.log" ||
  { cat "$work/spumux-title.log" >&2; exit 1; }

# Title 2: a different test picture in 4:3, English only.
ff -f lavfi -i "testsrc2=size=720x576:rate=25:duration=12" -f lavfi -i "$(tone 550 12)" \
   -map 0:v -map 1:a "${dvdvideo[@]}" -aspect 4:3 "${ac3[@]}" \
   "${bitexact[@]}" -f dvd "$work/title2.mpg"

# Menus: a still background each, with one button drawn as a subpicture.
make_menu() {  # name colour
  ff -f lavfi -i "color=c=$2:size=720x576:rate=25:duration=1" -f lavfi -i "$(tone 0 1)" \
     -map 0:v -map 1:a "${dvdvideo[@]}" -aspect 4:3 "${ac3[@]}" \
     "${bitexact[@]}" -f dvd "$work/$1-plain.mpg"
  ff -f lavfi -i "color=c=black@0.0:size=720x576,format=rgba" \
     -vf "drawbox=x=260:y=260:w=200:h=56:color=yellow@1.0:t=fill" -frames:v 1 \
     "${bitexact[@]}" "$work/$1-highlight.png"
  cat >"$work/$1.xml" <<EOF
<subpictures>
  <stream>
    <spu start="00:00:00.00" force="yes" highlight="$work/$1-highlight.png" select="$work/$1-highlight.png">
      <button name="play" x0="260" y0="260" x1="460" y1="316"/>
    </spu>
  </stream>
</subpictures>
EOF
  spumux "$work/$1.xml" <"$work/$1-plain.mpg" >"$work/$1.mpg" 2>"$work/spumux-$1.log" ||
    { cat "$work/spumux-$1.log" >&2; exit 1; }
}
make_menu root-menu navy
make_menu audio-menu darkgreen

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
dvdauthor -x "$work/disc.xml" >"$work/dvdauthor.log" 2>&1 || { cat "$work/dvdauthor.log" >&2; exit 1; }

# Replace the old disc only once the new one is complete.
mkdir -p "$out"
rm -rf "$out/VIDEO_TS.new"
mv "$work/disc/VIDEO_TS" "$out/VIDEO_TS.new"
rm -rf "$out/VIDEO_TS"
mv "$out/VIDEO_TS.new" "$out/VIDEO_TS"
