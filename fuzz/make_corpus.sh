#!/bin/sh
# Makes the seed corpora of the fuzz targets in fuzz/corpus/<target>/ from
# real files: images by ImageMagick and cjpeg, sounds by sox, the bundled
# sample map (from samples/map/make_sample_map) and the bundled sample script.
# Each seed starts with the target's leading fields (see fuzz/targets/*.cpp).
set -e
cd "$(dirname "$0")/.."
out=fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
for t in objects grid pcx cel jpeg wav pagelint text journal lsp mapset tiled; do mkdir -p "$out/$t"; done

# Little-endian 16 and 32-bit words, and a single byte, as raw bytes.
le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
byte() { printf "\\$(printf %03o "$1")"; }

# objects: X and Y offsets, the lump name, the sample map's .mz1.
map=samples/map/village
for case in "0 0 zero" "10 5 cut" "-3 -2 grow"; do
  set -- $case
  { le32 "$1"; le32 "$2"; printf 'OBJECTS '; cat $map.mz1; } > "$out/objects/$3"
done

# grid: new size, offsets, the lengths of .map and .mz2, then the three files.
for case in "24 16 0 0 same" "12 8 6 4 cut" "30 20 -3 -2 grow"; do
  set -- $case
  { le32 "$1"; le32 "$2"; le32 "$3"; le32 "$4"
    le32 "$(wc -c < $map.map)"; le32 "$(wc -c < $map.mz2)"
    cat $map.map $map.mz2 $map.mz3; } > "$out/grid/$5"
done

# mapset: flags (files left out, layers not drawn, a frame), the frame, the
# lengths of .map, .mz1 and .mz2, then the four files.
for case in "0 0 0 0 0 whole" "128 -3 -2 30 20 grow" "128 6 4 12 8 cut" "98 0 0 0 0 tiles-alone" \
  "24 0 0 0 0 no-lightmap"; do
  set -- $case
  { byte "$1"; le32 "$2"; le32 "$3"; le32 "$4"; le32 "$5"
    le32 "$(wc -c < $map.map)"; le32 "$(wc -c < $map.mz1)"; le32 "$(wc -c < $map.mz2)"
    cat $map.map $map.mz1 $map.mz2 $map.mz3; } > "$out/mapset/$6"
done
# A 1 x 1 map alone (tile 7) under a frame one cell wider than a picture's
# side may be: the picture is refused.
{ byte 142; le32 0; le32 0; le32 1000001; le32 1; le32 194; le32 0; le32 0
  head -c 40 $map.map; printf '\361\136\000\005'; le32 1; le32 1; head -c 140 /dev/zero; le16 7
} > "$out/mapset/wide-frame"

# A 16x12 picture with flat black and white corners and a smooth middle.
convert -size 16x12 -seed 3 plasma:red-blue -fill black -draw "rectangle 0,0 5,5" \
  -fill white -draw "rectangle 12,8 15,11" "$work/picture.ppm"

# pcx: mode byte (depth 8, 15, 16, 24, 32), bytes to decode, the file.
convert "$work/picture.ppm" -colors 40 -type palette "$work/indexed.pcx"
convert "$work/picture.ppm" -type truecolor "$work/truecolor.pcx"
{ byte 0; le16 192; cat "$work/indexed.pcx"; } > "$out/pcx/indexed8"
{ byte 132; le16 192; cat "$work/indexed.pcx"; } > "$out/pcx/indexed32"
{ byte 3; le16 576; cat "$work/truecolor.pcx"; } > "$out/pcx/truecolor24"
{ byte 66; le16 576; cat "$work/truecolor.pcx"; } > "$out/pcx/truecolor16"

# cel: mode byte, then magic, size, a grey palette of 0 to 63 and the pixels
# of the picture's grey levels.
convert "$work/picture.ppm" -colorspace gray -depth 8 "gray:$work/grey.raw"
{ printf '\031\221'; le16 16; le16 12; head -c 26 /dev/zero
  i=0; while [ $i -lt 256 ]; do v=$((i / 4)); byte $v; byte $v; byte $v; i=$((i + 1)); done
  cat "$work/grey.raw"; } > "$work/picture.cel"
{ byte 0; cat "$work/picture.cel"; } > "$out/cel/depth8"
{ byte 132; cat "$work/picture.cel"; } > "$out/cel/depth32"
{ byte 66; cat "$work/picture.cel"; } > "$out/cel/depth16"

# jpeg: mode byte, then baseline colour, greyscale, progressive and CMYK.
cjpeg -quality 75 "$work/picture.ppm" > "$work/colour.jpg"
cjpeg -quality 75 -grayscale "$work/picture.ppm" > "$work/grey.jpg"
cjpeg -quality 75 -progressive "$work/picture.ppm" > "$work/progressive.jpg"
convert "$work/picture.ppm" -colorspace CMYK -quality 75 "$work/cmyk.jpg"
{ byte 4; cat "$work/colour.jpg"; } > "$out/jpeg/colour32"
{ byte 128; cat "$work/grey.jpg"; } > "$out/jpeg/grey8"
{ byte 3; cat "$work/progressive.jpg"; } > "$out/jpeg/progressive24"
{ byte 1; cat "$work/cmyk.jpg"; } > "$out/jpeg/cmyk15"

# wav: 8 and 16 bits, mono and stereo, and 24 bits, which the loader refuses.
sox -R -n -r 8000 -b 8 -c 1 "$out/wav/mono8.wav" synth 0.01 sine 440
sox -R -n -r 11025 -b 8 -c 2 "$out/wav/stereo8.wav" synth 0.01 sine 440 sine 660
sox -R -n -r 22050 -b 16 -c 1 "$out/wav/mono16.wav" synth 0.005 sine 300
sox -R -n -r 8000 -b 16 -c 2 "$out/wav/stereo16.wav" synth 0.01 sine 300 sine 500
sox -R -n -r 8000 -b 24 -c 1 "$out/wav/deep24.wav" synth 0.005 sine 440

# pagelint: the bundled conversation script.
cp samples/scripts/innkeeper.txt "$out/pagelint/innkeeper"

# text: word number, character, radix choice, then lines of the sample
# script and a few texts with numbers, paths and white space.
n=0
for line in "  [page=\"start\"] Hello, traveller!" "-2147483649 apples" "C:\\maps\\village.map" \
  "	tab first  two   spaces	" "+-12+3"; do
  n=$((n + 1))
  { byte $n; byte 32; byte $n; printf '%s\n' "$line"; } > "$out/text/line$n"
done

# journal: the record of the moves of the whole map set "pending" (the
# temporaries' names carry the hashes of its files' names), one of a set
# that had no files before the run, and one that names a file twice.
id=2049:1234567:8384:1734567890.123456789
printf 'zal resize journal 2\n.map .resize-81b016cccecae170-a1B2c3 %s 2049:1234500:8192:1734500000.000000000\n.mz2 .resize-820bdacccf18da29-Zz09yY %s 2049:1234501:4137:1734500000.500000000\n.mz1 .resize-820bd7cccf18d510-qwerty %s 2049:1234502:10177:1734500001.000000000\n.mz3 .resize-820bd9cccf18d876-ASDFGH %s 2049:1234503:4137:-1.999999999\n' \
  $id $id $id $id > "$out/journal/four-moves"
printf 'zal resize journal 2\n.map .resize-81b016cccecae170-a1B2c3 %s -\n.mz1 .resize-820bd7cccf18d510-qwerty 0:0:0:0.000000000 -\n' \
  $id > "$out/journal/new-set"
printf 'zal resize journal 2\n.mz1 .resize-820bd7cccf18d510-abcdef %s -\n.mz1 .resize-820bd7cccf18d510-abcdef %s -\n' \
  $id $id > "$out/journal/repeated-file"
# lsp: mode byte 1 and the bundled script as an open document; mode byte 0
# and a session on the wire: the script opened, queries, an edit, a frame
# that is no JSON, shutdown and exit.
{ byte 1; cat samples/scripts/innkeeper.txt; } > "$out/lsp/document"
frame() { printf 'Content-Length: %d\r\n\r\n%s' "$(printf '%s' "$1" | wc -c)" "$1"; }
doc='"textDocument":{"uri":"file:///s.txt"}'
{ byte 0
  frame '{"jsonrpc":"2.0","method":"initialized","params":{}}'
  frame '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///s.txt","version":1,"text":"[page=\"start\"]\n[goto=\"shpo\"]\n[endpage]\n[page=\"shop\"]\n[goto=\"st\"]\n[endpage]\n"}}}'
  for m in definition references completion rename; do
    frame '{"jsonrpc":"2.0","id":1,"method":"textDocument/'$m'","params":{'"$doc"',"position":{"line":1,"character":8},"newName":"x"}}'
  done
  frame '{"jsonrpc":"2.0","id":2,"method":"textDocument/documentSymbol","params":{'"$doc"'}}'
  frame '{"jsonrpc":"2.0","id":3,"method":"textDocument/codeAction","params":{'"$doc"',"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":0}},"context":{"diagnostics":[]}}}'
  frame '{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///s.txt","version":2},"contentChanges":[{"range":{"start":{"line":1,"character":7},"end":{"line":1,"character":11}},"text":"shop"}]}}'
  frame '{"jsonrpc":"2.0","id":4,"method":'
  frame '{"jsonrpc":"2.0","id":5,"method":"shutdown"}'
  frame '{"jsonrpc":"2.0","method":"exit"}'
} > "$out/lsp/session"

# tiled: flags (bit 0 TMJ), the small block's size less one, a tileset
# file's length and the file, then the map: the sample map as zal map export
# writes it in TMX and TMJ, and the TMX with its tiles' tileset in t.tsx.
zal=${ZAL:-build/tools/zal/zal}
"$zal" map export $map -o "$work/v.tmx" > /dev/null
"$zal" map export $map -o "$work/v.tmj" --force > /dev/null
{ byte 0; byte 6; le16 0; cat "$work/v.tmx"; } > "$out/tiled/tmx"
{ byte 1; byte 4; le16 0; cat "$work/v.tmj"; } > "$out/tiled/tmj"
tsx='<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="tiles" tilewidth="16" tileheight="16" tilecount="1524" columns="40">
 <image source="v-tiles.png" width="640" height="624"/>
</tileset>
'
{ byte 0; byte 2; le16 "$(printf '%s' "$tsx" | wc -c)"; printf '%s' "$tsx"
  sed -e '12,14c\ <tileset firstgid="1" source="t.tsx"/>' "$work/v.tmx"; } > "$out/tiled/tmx-external-tileset"
