#!/bin/sh
# Makes the loader tests' image and sound files with ImageMagick, libjpeg's
# cjpeg and djpeg, and sox, together with the tools' own decodes to compare
# against. Usage: make_fixtures.sh <folder>
set -e
mkdir -p "$1"
cd "$1"

# A 40x30 picture with flat black and white corners and a smooth middle.
convert -size 40x30 -seed 7 plasma:red-blue \
  -fill black -draw "rectangle 0,0 15,15" -fill white -draw "rectangle 32,16 39,29" picture.ppm

# PCX: 256-colour with a palette, and 24-bit with three planes.
convert picture.ppm -colors 60 -type palette indexed.pcx
convert indexed.pcx -depth 8 rgb:indexed.rgb
convert picture.ppm -type truecolor truecolor.pcx
convert truecolor.pcx -depth 8 rgb:truecolor.rgb

# PCX rows padded past the width, as much real art has them (widths 159 and
# 513 with 160 and 514 bytes per line): made one column wider, then the
# header's xmax cut back by one, so each row ends in a byte of padding.
convert -size 160x7 -seed 3 plasma:red-blue -alpha off -colors 60 -type palette padded.pcx
printf '\236\000' | dd of=padded.pcx bs=1 seek=8 conv=notrunc 2>/dev/null
convert padded.pcx -depth 8 rgb:padded.rgb
convert -size 514x5 -seed 4 plasma:green-yellow -alpha off -type truecolor padded24.pcx
printf '\000\002' | dd of=padded24.pcx bs=1 seek=8 conv=notrunc 2>/dev/null
convert padded24.pcx -depth 8 rgb:padded24.rgb

# JPEG: baseline colour, greyscale, progressive, and CMYK.
cjpeg -quality 90 picture.ppm > colour.jpg
cjpeg -quality 90 -grayscale picture.ppm > grey.jpg
cjpeg -quality 90 -progressive picture.ppm > progressive.jpg
convert picture.ppm -colorspace CMYK -quality 90 cmyk.jpg
for f in colour grey progressive cmyk; do djpeg -pnm $f.jpg > $f.pnm; done

# Wave files: 8 and 16 bits, mono and stereo, and 24 bits, which is no PCM
# that the loader takes.
sox -R -n -r 8000 -b 8 -c 1 mono8.wav synth 0.05 sine 440
sox -R -n -r 11025 -b 8 -c 2 stereo8.wav synth 0.05 sine 440 sine 660
sox -R -n -r 22050 -b 16 -c 1 mono16.wav synth 0.05 sine 300
sox -R -n -r 44100 -b 16 -c 2 stereo16.wav synth 0.05 sine 300 sine 500
sox -R -n -r 8000 -b 24 -c 1 deep24.wav synth 0.01 sine 440
touch stamp
