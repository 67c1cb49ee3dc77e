#!/bin/sh
# Every tool on no or wrong arguments: exit status 2, the reason on the first
# line of stderr and the usage after it; and the start checks of
# vexora-launch that need no update server (bad --seconds, a missing
# settings file, a settings file without AppVersion).
#
# Usage: usage_test.sh LAUNCH BUNDLE SCRIPTS UPDATE_SERVER DEVSERVER
set -eu
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT INT TERM
FAILED=0

# expect STATUS TEXT -- COMMAND...: the status, TEXT in the first stderr
# line, and (for status 2, unless USAGE=no) a usage text after it.
expect() {
  want=$1 text=$2
  shift 3
  set +e
  "$@" > "$W/out" 2> "$W/err"
  got=$?
  set -e
  first=$(head -n 1 "$W/err")
  ok=1
  [ "$got" -eq "$want" ] || ok=0
  case "$first" in *"$text"*) ;; *) ok=0 ;; esac
  if [ "$want" -eq 2 ] && [ "${USAGE:-yes}" = yes ] && ! grep -q "^Usage" "$W/err"; then ok=0; fi
  if [ "$ok" -eq 0 ]; then
    echo "FAILED: $* -> status $got (want $want, \"$text\"):"
    cat "$W/err"
    FAILED=1
  fi
}

LAUNCH=$1 BUNDLE=$2 SCRIPTS=$3 SERVER=$4 DEVSERVER=$5
for tool in "$LAUNCH" "$BUNDLE" "$SCRIPTS" "$SERVER" "$DEVSERVER"; do
  expect 2 "" -- "$tool"
  expect 2 "unknown" -- "$tool" --no-such-option x
done
expect 2 "unknown command" -- "$SCRIPTS" bake
expect 2 "--port needs a port number" -- "$SERVER" --root "$W" --port 70000
expect 2 "--tcp-port needs a port number" -- "$DEVSERVER" --tcp-port x --key 12345678 --iv 12345678
USAGE=no
expect 2 "the settings file $W/none.json is missing" -- "$DEVSERVER" --settings "$W/none.json"
USAGE=yes

mkdir -p "$W/package"
for s in nan NaN inf -inf -1 1e999; do
  expect 2 "--seconds needs a number of 0 or more" -- "$LAUNCH" --package "$W/package" --data "$W/data" --seconds "$s"
done
expect 2 "--snapshot needs a file name" -- "$LAUNCH" --package "$W/package" --data "$W/data" --snapshot ""
expect 3 "the settings file $W/none.json is missing" -- \
  "$LAUNCH" --package "$W/package" --data "$W/data" --settings "$W/none.json"
expect 3 "BuildSettings.json is missing" -- "$LAUNCH" --package "$W/package" --data "$W/data"
printf '{"UpdateHost": "127.0.0.1:1", "ScriptName": "HotUpdate.lua"}' > "$W/package/BuildSettings.json"
expect 3 "\"AppVersion\" is missing" -- "$LAUNCH" --package "$W/package" --data "$W/data" --update-url 127.0.0.1:1
expect 3 "\"AppVersion\" is missing" -- "$LAUNCH" --package "$W/package" --data "$W/data"
# No room to write the private copy of the settings (as on a full disk): the
# reason names the user's file and the real cause.
printf '{"AppVersion": "1.0.3", "ScriptName": "HotUpdate.lua"}' > "$W/package/BuildSettings.json"
# (stderr goes through a pipe, which the size limit does not touch)
{ (trap '' XFSZ; ulimit -f 0; exec "$LAUNCH" --package "$W/package" --data "$W/data" --update-url 127.0.0.1:1) \
    2>&1 >/dev/null; echo $? > "$W/status"; } | cat > "$W/err"
want="vexora-launch: cannot prepare the settings of $W/package/BuildSettings.json with --update-url: writing into $W/data failed: File too large"
if [ "$(cat "$W/status")" -ne 3 ] || [ "$(cat "$W/err")" != "$want" ]; then
  echo "FAILED: a copy that cannot be written -> status $(cat "$W/status"):"
  cat "$W/err"
  FAILED=1
fi
[ -z "$(ls -A "$W/data")" ] || { echo "FAILED: a partial copy was left in $W/data"; FAILED=1; }
[ "$FAILED" -eq 0 ] && echo ok
exit "$FAILED"
