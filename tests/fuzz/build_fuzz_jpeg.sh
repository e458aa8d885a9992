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
apt_list=/etc/apt/sources.list.d/prismhollow-deb-src.sources
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined"

recipe=$(sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1)
stamp=$prefix/.prismhollow-fuzz-jpeg
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
  apt_source_options=(-o APT::Sandbox::User=root)
else
  as_root=(sudo)
  apt_source_options=()
fi

have_source() {
  apt-cache showsrc --only-source libjpeg-turbo 2>/dev/null | grep '^Package:' >/dev/null
}
if ! have_source; then
  if [ ! -f "$apt_list" ]; then
    . /etc/os-release
    codename=${VERSION_CODENAME:?no Debian codename in /etc/os-release}
    echo "Adding Debian source packages to apt: $apt_list"
    "${as_root[@]}" tee "$apt_list" >/dev/null <<LIST
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
  fi
  "${as_root[@]}" apt-get update -qq
  have_source || { echo "apt finds no source package for libjpeg-turbo" >&2; exit 1; }
fi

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
