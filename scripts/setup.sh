#!/usr/bin/env bash
# Installs every system package the project needs. Quiet, idempotent, and quick
# when everything is already there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev time
  # windows, browser, translations, fonts
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-tools-dev qt6-translations-l10n libgl-dev
  fonts-liberation
  # the store
  libsqlite3-dev sqlite3
  # playback and disc reading (the video outputs that draw into a window, and
  # cvlc for the playback benchmark); language names
  libvlc-dev vlc-plugin-base vlc-plugin-video-output vlc-bin libdvdread-dev libdvdnav-dev libicu-dev libxi-dev
  # sample disc, headless runs, screenshots
  ffmpeg dvdauthor genisoimage xvfb xdotool x11-utils imagemagick libxcb1-dev
  # the desktop tests: a real window manager and real input
  openbox libxtst-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  echo "setup: installing ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
