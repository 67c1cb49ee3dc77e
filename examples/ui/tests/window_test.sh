#!/bin/sh
# The documented command in window mode with SDL's dummy drivers: the
# sample's package is built and started through the loopback update
# server, the main scene runs with the sound open, no error is logged and
# the last frame is written.
#
# Usage: window_test.sh SAMPLE_SCRIPT BUILD_DIR
set -u
SAMPLE=$1 BUILD=$2
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT INT TERM
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$SAMPLE" ui --build "$BUILD" --no-build --seconds 0.5 \
  --snapshot "$W/ui.png" > "$W/out" 2> "$W/log"
STATUS=$?
fail() { echo "$1"; cat "$W/out" "$W/log"; exit 1; }
[ "$STATUS" -eq 0 ] || fail "scripts/sample exited $STATUS"
[ -s "$W/ui.png" ] || fail "no snapshot"
grep -q '^sound output open (driver dummy)$' "$W/log" || fail "the sound did not open"
grep -q 'scene main$' "$W/out" || fail "the main scene did not load"
! grep -i 'error\|no sprite\|unknown component' "$W/log" || fail "errors were logged"
