#!/bin/sh
# Makes the loader benchmark's inputs: 4096x4096 PCX files of 8 and 24 bits
# and a JPEG of one picture (ImageMagick, cjpeg), a CEL of the 8-bit image
# (make_cel), and a wave file of 100,000,000 data bytes (sox).
# Usage: make_inputs.sh <folder> <make_cel program>
set -e
mkdir -p "$1"
cd "$1"

convert -size 4096x4096 -seed 7 plasma:red-blue picture.ppm
convert picture.ppm -colors 256 -type palette indexed.pcx
convert picture.ppm -type truecolor truecolor.pcx
cjpeg -quality 90 picture.ppm > picture.jpg
"$2" indexed.pcx indexed.cel
rm picture.ppm

# 25,000,000 frames of 16-bit stereo at 44.1 kHz.
sox -R -r 44100 -n -b 16 -c 2 sound.wav synth 25000000s sine 300 sine 500 vol 0.5
touch stamp
