#!/bin/sh
# Makes the small files the host example loads (examples/assets/, committed):
# a 24-bit PCX picture, a JPEG photo, a CEL sprite and a CEL lightmap (CEL
# written by the benchmarks' make_cel from 8-bit PCX files) and a wave sound,
# the same bytes on every run.
# Usage: examples/make_assets.sh MAKE_CEL [FOLDER]
# (MAKE_CEL: build/bench/loaders/make_cel, built with the tests' packages;
# FOLDER: where to write them, examples/assets by default)
set -e
make_cel=$(realpath "${1:?usage: $0 build/bench/loaders/make_cel [FOLDER]}")
folder=${2:-$(dirname "$0")/assets}
mkdir -p "$folder"
cd "$folder"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ImageMagick writes a PCX with an alpha plane (4 planes, which the loader
# refuses) whenever the image has one, unless told -alpha off.
convert -size 32x24 -seed 3 plasma:green-yellow -alpha off -type truecolor picture.pcx
convert -size 32x24 gradient:navy-orange "$tmp/photo.ppm"
cjpeg -quality 85 "$tmp/photo.ppm" > photo.jpg
# A sprite on the transparent magenta, and a round light fading out.
convert -size 16x16 xc:magenta -fill red -draw "circle 8,8 8,2" -alpha off -colors 16 -type palette "$tmp/sprite.pcx"
"$make_cel" "$tmp/sprite.pcx" sprite.cel
# It writes a grey image as a 24-bit PCX whatever -type says; through an
# 8-bit PNG the PCX keeps a palette, ordered from dark to light, so that the
# indices are the light values.
convert -size 16x16 radial-gradient:white-black -alpha off -colors 64 "png8:$tmp/light.png"
convert "$tmp/light.png" -type palette "$tmp/light.pcx"
"$make_cel" "$tmp/light.pcx" light.cel
sox -R -n -r 11025 -b 8 -c 1 sound.wav synth 0.1 sine 440 fade 0 0.1 0.05
