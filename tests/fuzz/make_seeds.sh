#!/usr/bin/env bash
# Redraws the fuzzer's seed corpus: small JPEG streams of every kind the decoder meets (grey,
# subsampled colour, progressive, CMYK with an Adobe marker, a real mask with restart markers and
# metadata segments, and a stream cut inside its scan). Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
out=corpus
mkdir -p "$out"
convert -size 32x16 gradient:black-white -colorspace Gray -quality 90 "$out/grey.jpg"
convert -size 16x16 gradient:red-blue -sampling-factor 2x2 -quality 85 "$out/colour_420.jpg"
convert -size 24x16 gradient:yellow-navy -interlace JPEG -quality 80 "$out/progressive.jpg"
convert -size 8x8 gradient:cyan-magenta -colorspace CMYK "$out/cmyk.jpg"
cp ../../assets/logo_mask.jpg "$out/logo_mask.jpg"
head -c 2500 ../../assets/logo_mask.jpg >"$out/logo_mask_cut.jpg"
