#!/usr/bin/env bash
# Runs the web engine's desktop tests on an X server of their own
# (run-desktop.sh). The engine never runs as root: as root, the program's root
# test runs as root and the rest as the user nobody, with a home of its own.
#   run-as-user.sh PROGRAM PLUGIN
set -euo pipefail
desktop=$(cd "$(dirname "$0")/.." && pwd)
program=$1
plugin=$2

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chmod 755 "$home"

as_user=()
if [[ $(id -u) -eq 0 ]]; then
  "$desktop/run-desktop.sh" "$program" --gtest_filter='WebViewAsRootTest.*'
  chown nobody "$home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  # The build and source trees may lie in a folder that only root may enter:
  # the user runs copies, from a folder of its own.
  mkdir -m 755 "$home/bin"
  cp "$program" "$plugin" "$desktop/run-desktop.sh" "$home/bin/"
  chmod -R a+rX "$home/bin"
  program=$home/bin/$(basename "$program")
  desktop=$home/bin
  export VVZ_PLUGIN_DIR=$home/bin
fi

# The engine's sandbox needs user namespaces. Where the kernel refuses them
# the engine is tested without its sandbox, and the run says so.
if ! "${as_user[@]}" unshare --user --pid --net --fork true 2>/dev/null; then
  echo "run-as-user: no user namespaces here: the web engine runs without its sandbox" >&2
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

"${as_user[@]}" env HOME="$home" "$desktop/run-desktop.sh" "$program" --gtest_filter='-WebViewAsRootTest.*'
