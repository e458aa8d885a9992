#!/usr/bin/env bash
# Builds libjpeg-turbo from Debian's source package with clang's fuzzer coverage and the address
# and undefined-behaviour sanitizers, as a static library in PREFIX, so that the fuzzer sees the
# paths it opens inside the decoder and any read past the input. Does nothing when PREFIX already
# holds a build of this recipe. Usage: tests/fuzz/build_fuzz_jpeg.sh PREFIX
set -euo pipefail

prefix=${1:?usage: $0 PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work_dir=$prefix-work
jobs=${JOBS:-$(nproc)}
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/debian-sources.sh"
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined"

recipe=$(sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1)
stamp=$prefix/.prismhollow-fuzz-jpeg
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
  exit 0
fi

ensure_debian_sources libjpeg-turbo

# The version installed for the program when the archive still serves it, else the newest.
rm -rf "$work_dir"
mkdir -p "$work_dir"
cd "$work_dir"
installed=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo 2>/dev/null || true)
fetched=
for version in $installed $(apt-cache showsrc --only-source libjpeg-turbo | sed -n 's/^Version: //p' | sort -urV); do
  if apt-get "${apt_source_options[@]}" source --download-only -qq "libjpeg-turbo=$version" 2>fetch.log; then
    fetched=$version
    break
  fi
  rm -f libjpeg-turbo_*
done
[ -n "$fetched" ] || { echo "No version of libjpeg-turbo could be fetched" >&2; exit 1; }
echo "Building libjpeg-turbo $fetched for fuzzing"
# apt checks what it fetches against the signed index, dpkg-source against the .dsc.
dpkg-source -x "$(ls libjpeg-turbo_*.dsc)" libjpeg-turbo >/dev/null

# Plain C: the SIMD routines are assembly, which the sanitizers cannot see into.
CC=clang cmake -S libjpeg-turbo -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_C_FLAGS="$flags" -DCMAKE_C_FLAGS_RELEASE= \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >/dev/null
cmake --build build --target jpeg-static -j "$jobs" >/dev/null
# Only the library and its headers are needed, not the project's tools.
rm -rf "$prefix"
mkdir -p "$prefix/lib" "$prefix/include"
cp build/libjpeg.a "$prefix/lib/"
cp libjpeg-turbo/jpeglib.h libjpeg-turbo/jerror.h libjpeg-turbo/jmorecfg.h build/jconfig.h "$prefix/include/"
echo "$recipe" >"$stamp"
cd /
rm -rf "$work_dir"
