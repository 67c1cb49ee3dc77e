#!/bin/sh
# vexora-launch installed into a fresh prefix uses the scenes installed with
# it (PREFIX/share/vexora/scenes), not the source tree it was built from.
#
# Usage: installed_scenes_test.sh BUILD_DIR
set -eu
BUILD=$1
P=$(mktemp -d)
trap 'rm -rf "$P"' EXIT INT TERM
cmake --install "$BUILD" --prefix "$P" > "$P.log" 2>&1 || { cat "$P.log"; rm -f "$P.log"; exit 1; }
rm -f "$P.log"
[ -f "$P/share/vexora/scenes/Update.json" ] && [ -f "$P/share/vexora/scenes/main.json" ] ||
  { echo "the scenes were not installed"; exit 1; }
HELP=$("$P/bin/vexora-launch" --help)
echo "$HELP" | grep -qF "$P/share/vexora/scenes" || { echo "default scenes are not the installed ones:"; echo "$HELP"; exit 1; }
echo ok
