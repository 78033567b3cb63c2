# Pieces shared by the scripts that make the sample DVDs; sourced, not run.
# The caller sets VIDEO_FORMAT (PAL or NTSC) first. Every output is the same
# bytes on every run: fixed sources, bit-exact encoders, one thread.

for tool in ffmpeg spumux dvdauthor; do
  command -v "$tool" >/dev/null || { echo "${0##*/}: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
export VIDEO_FORMAT  # dvdauthor and spumux refuse to guess

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ $VIDEO_FORMAT == NTSC ]]; then
  rate=30000/1001 size=720x480
else
  rate=25 size=720x576
fi

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
# Encoder settings shared by every clip: DVD-compliant MPEG-2 in a DVD
# program stream, closed GOPs of 10 frames so that chapter points at whole
# seconds fall on a GOP start (on PAL). VIDEO_BITRATE may lower the rate.
bitexact=(-fflags +bitexact -flags:v +bitexact -flags:a +bitexact -threads 1 -map_metadata -1)
dvdvideo=(-c:v mpeg2video -b:v "${VIDEO_BITRATE:-1500k}" -maxrate 4000k -bufsize 1835k -g 10 -bf 2 -flags:v +cgop
          -sc_threshold 1000000000 -pix_fmt yuv420p -r "$rate")
ac3=(-c:a ac3 -b:a 128k -ar 48000 -ac 2)
tone() { echo "sine=frequency=$1:sample_rate=48000:duration=$2"; }

# spumux XML into a clip: IN OUT XML [spumux options...]
spu() {
  local in=$1 out=$2 xml=$3
  shift 3
  spumux "$@" "$xml" <"$in" >"$out" 2>"$work/spumux-${out##*/}.log" ||
    { cat "$work/spumux-${out##*/}.log" >&2; exit 1; }
}

# A filled box on a transparent picture: NAME x y w h colour
box_png() {
  ff -f lavfi -i "color=c=black@0.0:size=$size,format=rgba" \
     -vf "drawbox=x=$2:y=$3:w=$4:h=$5:color=$6@1.0:t=fill" -frames:v 1 \
     "${bitexact[@]}" "$work/$1.png"
}

# A subtitle stream that shows a bar from FROM to TO: IN OUT STREAM Y FROM TO
subtitle() {
  box_png "subtitle$3" 160 "$4" 400 40 white
  cat >"$work/subtitle$3.xml" <<XML
<subpictures>
  <stream>
    <spu start="$5" end="$6" image="$work/subtitle$3.png"/>
  </stream>
</subpictures>
XML
  spu "$1" "$2" "$work/subtitle$3.xml" -s "$3"
}

# A menu: a still background of one second with buttons drawn as a
# subpicture, stacked from the top. NAME COLOUR BUTTON...
make_menu() {
  local name=$1 colour=$2
  shift 2
  ff -f lavfi -i "color=c=$colour:size=$size:rate=$rate:duration=1" -f lavfi -i "$(tone 0 1)" \
     -map 0:v -map 1:a "${dvdvideo[@]}" -aspect 4:3 "${ac3[@]}" \
     "${bitexact[@]}" -f dvd "$work/$name-plain.mpg"
  local boxes="" buttons="" y=260 button
  if (($# > 1)); then y=80; fi
  for button in "$@"; do
    boxes+="${boxes:+,}drawbox=x=260:y=$y:w=200:h=56:color=yellow@1.0:t=fill"
    buttons+="      <button name=\"$button\" x0=\"260\" y0=\"$y\" x1=\"460\" y1=\"$((y + 56))\"/>"$'\n'
    y=$((y + 80))
  done
  ff -f lavfi -i "color=c=black@0.0:size=$size,format=rgba" -vf "$boxes" -frames:v 1 \
     "${bitexact[@]}" "$work/$name-highlight.png"
  cat >"$work/$name.xml" <<XML
<subpictures>
  <stream>
    <spu start="00:00:00.00" force="yes" highlight="$work/$name-highlight.png" select="$work/$name-highlight.png">
$buttons    </spu>
  </stream>
</subpictures>
XML
  spu "$work/$name-plain.mpg" "$work/$name.mpg" "$work/$name.xml"
}

# dvdauthor's XML into OUT/VIDEO_TS; the old disc is replaced only once the
# new one is complete. XML OUT
author() {
  dvdauthor -x "$1" >"$work/dvdauthor.log" 2>&1 || { cat "$work/dvdauthor.log" >&2; exit 1; }
  mkdir -p "$2"
  rm -rf "$2/VIDEO_TS.new"
  mv "$work/disc/VIDEO_TS" "$2/VIDEO_TS.new"
  rm -rf "$2/VIDEO_TS"
  mv "$2/VIDEO_TS.new" "$2/VIDEO_TS"
}
