#!/usr/bin/env bash
# Writes the sample sounds of ui_p/sounds with sox and oggenc (Debian
# packages sox and vorbis-tools): a short click as 16-bit mono WAV at
# 22,050 Hz, and a two-tone chime as stereo Ogg Vorbis at 44,100 Hz.
set -euo pipefail
cd "$(dirname "$0")/ui_p/sounds"
sox -n -r 22050 -c 1 -b 16 click.wav synth 0.08 sine 1200 fade 0 0.08 0.04 vol 0.6
tmp=$(mktemp --suffix=.wav)
trap 'rm -f "$tmp"' EXIT
sox -n -r 44100 -c 2 -b 16 "$tmp" synth 0.5 sine 660 sine 990 fade 0.01 0.5 0.2 vol 0.5
oggenc -Q -q 1 --serial 1 "$tmp" -o chime.ogg
