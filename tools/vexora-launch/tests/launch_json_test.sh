#!/bin/sh
# The start end to end, unattended: the sample content is built and signed
# (scripts and content; version 1 packaged, version 2 on a loopback update
# server with a changed greeting), vexora-launch --json runs twice, and the event lines must show
# the packaged pre-load, one download, the main scene and the scripts'
# line; the second run loads from the bundle cache.
#
# Usage: launch_json_test.sh LAUNCH BUNDLE SCRIPTS UPDATE_SERVER SOURCE_DIR
# With KEEP=DIR in the environment the event files are copied there.
set -eu
LAUNCH=$1 BUNDLE=$2 SCRIPTS=$3 SERVER=$4 SRC=$5
PY=/usr/bin/python3
W=$(mktemp -d)
SERVER_PID=
cleanup() {
  [ -n "${KEEP:-}" ] && cp "$W"/*.jsonl "$KEEP"/ 2>/dev/null
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null
  rm -rf "$W"
}
trap cleanup EXIT INT TERM

cp -r "$SRC/examples/content" "$W/content"
cp "$SRC/examples/scripts/Canvas.prefab" "$W/content/prefab_p/Canvas.prefab"
PUB=$("$SCRIPTS" keygen --out "$W/signing.key")
"$SCRIPTS" pack --key "$W/signing.key" --script "$SRC/examples/scripts/HotUpdate.lua" --name HotUpdate.lua \
  --modules core,log,script --out "$W/content/scripts_p" >/dev/null
"$BUNDLE" build "$W/content" --out "$W/package" --version 1 --layout package --sign "$W/signing.key" >/dev/null
printf '更新后的问候\n' > "$W/content/text_p/greeting.txt"
"$BUNDLE" build "$W/content" --out "$W/site/download/kvnp/1.0.3" --version 2 --sign "$W/signing.key" >/dev/null

cat > "$W/package/BuildSettings.json" <<JSON
{"AppVersion": "1.0.3", "UpdateHost": "127.0.0.1:1", "GameServerHost": "127.0.0.1",
 "ScriptName": "HotUpdate.lua", "AOTMetaAssemblyNames": ["core", "log", "script"],
 "ScriptSigningPublicKey": "$PUB", "ContentSigningPublicKey": "$PUB", "NetKey": "vexora-k", "NetIV": "vexora-i"}
JSON

"$SERVER" --root "$W/site" > "$W/server.log" 2>&1 &
SERVER_PID=$!
PORT=
for _ in $(seq 1 200); do
  PORT=$(sed -n 's/^listening http 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$W/server.log")
  [ -n "$PORT" ] && break
  sleep 0.05
done
[ -n "$PORT" ] || { echo "update server did not start"; cat "$W/server.log"; exit 1; }

run() {
  set +e
  "$LAUNCH" --package "$W/package" --data "$W/data" --update-url "127.0.0.1:$PORT" --json --auto-retry 0 \
    --frames 10 > "$W/$1.jsonl" 2> "$W/$1.err"
  STATUS=$?
  set -e
  [ "$STATUS" -eq 0 ] || { echo "vexora-launch exited $STATUS"; cat "$W/$1.jsonl" "$W/$1.err"; exit 1; }
}

run first
run second
grep -q "^GET /download/kvnp/1.0.3/Android/UpdateManifest.sig 200$" "$W/server.log" ||
  { echo "the content signature was not fetched"; cat "$W/server.log"; exit 1; }

# No update server: one "OK", then "Cancel" ends the run with status 1.
set +e
"$LAUNCH" --package "$W/package" --data "$W/data-none" --update-url "127.0.0.1:1" --json --auto-retry 1 \
  > "$W/cancel.jsonl" 2> "$W/cancel.err"
STATUS=$?
set -e
[ "$STATUS" -eq 1 ] || { echo "vexora-launch without a server exited $STATUS"; cat "$W/cancel.jsonl"; exit 1; }

# Scripts signed with a key the settings do not name, in a package newer
# than the server: the assembly is refused, and the start ends with status 3
# and one line that says why.
cp -r "$W/content" "$W/content-forged"
"$SCRIPTS" keygen --out "$W/other.key" >/dev/null
"$SCRIPTS" pack --key "$W/other.key" --script "$SRC/examples/scripts/HotUpdate.lua" --name HotUpdate.lua \
  --modules core,log,script --out "$W/content-forged/scripts_p" >/dev/null
"$BUNDLE" build "$W/content-forged" --out "$W/package-forged" --version 3 --layout package --sign "$W/signing.key" \
  >/dev/null
cp "$W/package/BuildSettings.json" "$W/package-forged/BuildSettings.json"
set +e
"$LAUNCH" --package "$W/package-forged" --data "$W/data-forged" --update-url "127.0.0.1:$PORT" --json \
  --auto-retry 0 --frames 10 > "$W/forged.jsonl" 2> "$W/forged.err"
STATUS=$?
set -e
[ "$STATUS" -eq 3 ] || { echo "vexora-launch with refused scripts exited $STATUS"; cat "$W/forged.jsonl"; exit 1; }
grep -q "^vexora-launch: the hot-update assembly was not loaded: " "$W/forged.err" ||
  { echo "no reason for the refused scripts:"; cat "$W/forged.err"; exit 1; }

# Drawn: in a window (SDL's dummy video and audio drivers, no display or
# sound card needed) with sound, no server, the dialog answered "OK" once
# and then "Cancel", the last frame written; offscreen without a window, the main scene after a start from
# the bundle cache.
set +e
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$LAUNCH" --package "$W/package" --data "$W/data-window" \
  --update-url "127.0.0.1:1" --window --auto-retry 1 --snapshot "$W/dialog.png" > "$W/window.out" 2>&1
STATUS=$?
set -e
[ "$STATUS" -eq 1 ] || { echo "vexora-launch --window exited $STATUS"; cat "$W/window.out"; exit 1; }
grep -q "sound output open (driver dummy)" "$W/window.out" ||
  { echo "vexora-launch --window opened no sound output:"; cat "$W/window.out"; exit 1; }
"$LAUNCH" --package "$W/package" --data "$W/data" --update-url "127.0.0.1:$PORT" --auto-retry 0 --frames 3 \
  --snapshot "$W/main.png" > "$W/snapshot.out" 2>&1 || { echo "vexora-launch --snapshot failed"; cat "$W/snapshot.out"; exit 1; }

"$PY" - "$W/dialog.png" "$W/main.png" <<'PY'
import struct, sys, zlib

def rgba(path):
    """(width, height, pixel(x, y) with y from the top) of an 8-bit RGBA or RGB PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])

w, h, dialog = rgba(sys.argv[1])
assert (w, h) == (1280, 720), (w, h)
r, g, b = dialog(510, 470)  # inside the "OK" button, below its label
assert r > 150 and r > b + 80, ("no OK button in the window's last frame", r, g, b)
w, h, main = rgba(sys.argv[2])
assert (w, h) == (1280, 720), (w, h)
# The root object's gold title across the middle, where the boot screen
# has its white subtitle.
assert any(main(x, 320)[0] > 200 and main(x, 320)[2] < 170 for x in range(430, 850)), "no main scene in the snapshot"
print("ok")
PY

"$PY" - "$W/first.jsonl" "$W/second.jsonl" "$W/cancel.jsonl" "$W/forged.jsonl" <<'PY'
import json, sys

def events(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]

def logs(evs):
    return [e["text"] for e in evs if e["event"] == "log"]

def check(cond, what, evs):
    if not cond:
        print("FAILED:", what)
        for e in evs:
            print(json.dumps(e, ensure_ascii=False))
        sys.exit(1)

first = events(sys.argv[1])
second = events(sys.argv[2])
for evs in (first, second):
    kinds = [e["event"] for e in evs]
    scenes = [e["name"] for e in evs if e["event"] == "scene"]
    check(scenes == ["Update", "main"], "the boot scene, then the main scene", evs)
    check(evs[-1] == {"event": "exit", "status": 0}, "exit status 0 last", evs)
    check("dialog" not in kinds and "error" not in kinds, "no failure", evs)
    main_at = kinds.index("scene", kinds.index("scene") + 1)
    after = [e.get("text") for e in evs[main_at:] if e["event"] == "log"]
    check("GameRoot awake: Vexora" in after and "hot-update scripts running" in after,
          "the scripts' lines after the main scene", evs)
    lines = logs(evs)
    check("load Assembly" in lines, "the assembly loaded", evs)
    for name in ("core", "log", "script"):
        check(name + " mode:SuperSet result:OK" in lines, "metadata image " + name, evs)

# First start: the packaged pre-load (5 bundles), then the server's list, of
# which only text_p is downloaded.
# The screen is seen once a frame and several bundles may load in one frame,
# so the bar's states are the reports in order, not necessarily all of them;
# the registrations show every bundle of both passes.
progress = [(e["index"], e["length"]) for e in first if e["event"] == "progress"]
reports = [(i, 5) for i in range(5)] * 2
def in_order(seen, all_):
    it = iter(all_)
    return all(any(s == a for a in it) for s in seen)
check(progress and progress[-1] == (4, 5) and in_order(progress, reports), "the bar's states in order", first)
check("Load From Remote" in logs(first), "the server's list", first)
first_lines = logs(first)
remote_at = first_lines.index("Load From Remote")
check(sum(l.startswith("cached assetBundle -> ") for l in first_lines[:remote_at]) == 5 and
      sum(l.startswith("cached assetBundle -> ") for l in first_lines[remote_at:first_lines.index("load Assembly")]) == 5,
      "5 bundles registered before the server's list, then 5 from it", first)
check(logs(first).count("local cache") == 4, "four bundles from the cache", first)
check(any(e["event"] == "speed" and e["text"].startswith("下载速度 (") for e in first), "the download speed", first)
# Second start: everything from the bundle cache.
check("Load From Cache" in logs(second), "the bundle cache", second)
# Without a server: each failure is an error and a dialog; no main scene.
cancel = events(sys.argv[3])
seq = [(e["event"], e.get("answer")) for e in cancel if e["event"] in ("error", "dialog")]
check(seq == [("error", None), ("dialog", "OK"), ("error", None), ("dialog", "Cancel")], "OK, then Cancel", cancel)
check([e["name"] for e in cancel if e["event"] == "scene"] == ["Update"], "no main scene", cancel)
check(cancel[-1] == {"event": "exit", "status": 1}, "exit status 1 last", cancel)
# Refused scripts: no "load Assembly", a failure event, exit status 3.
forged = events(sys.argv[4])
check("load Assembly" not in logs(forged), "no assembly line for refused scripts", forged)
check(any(e["event"] == "failure" and e["text"].startswith("the hot-update assembly was not loaded")
          for e in forged), "the failure says why", forged)
check(forged[-1] == {"event": "exit", "status": 3}, "exit status 3 last", forged)
print("ok")
PY
