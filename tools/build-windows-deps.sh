#!/usr/bin/env bash
# Builds libjpeg-turbo and libpng as static MinGW-w64 libraries from Debian's own source packages
# into a prefix (default build-windows/deps), once: a later run with the same recipe does nothing.
# zlib comes prebuilt from libz-mingw-w64-dev. Usage: tools/build-windows-deps.sh [PREFIX]
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=${1:-$repo_root/build-windows/deps}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work_dir=$prefix-work
toolchain=$repo_root/cmake/mingw-w64-x86_64.cmake
mingw_root=/usr/x86_64-w64-mingw32
jobs=${JOBS:-$(nproc)}
source_packages=(libjpeg-turbo libpng1.6)
source "$repo_root/tools/debian-sources.sh"

# The recipe is these scripts plus the toolchain: the prefix is rebuilt whenever either changes.
recipe=$(cat "${BASH_SOURCE[0]}" "$repo_root/tools/debian-sources.sh" "$toolchain" | sha256sum | cut -d' ' -f1)
stamp=$prefix/.prismhollow-deps
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
  echo "Windows libraries are up to date in $prefix"
  exit 0
fi

ensure_debian_sources "${source_packages[@]}"

# apt checks every file it fetches against the archive's signed index, and dpkg-source checks
# the tarballs against the .dsc (its "cannot verify inline signature" warning only means that
# debian-keyring is not installed for a second check of the .dsc itself).
rm -rf "$work_dir"
mkdir -p "$work_dir"
cd "$work_dir"
# The newest version the archive serves: a mirror may index a security update whose source
# files it does not hold, and then the next version down is taken.
fetch_source() {
  local package=$1 version
  for version in $(apt-cache showsrc --only-source "$package" | sed -n 's/^Version: //p' | sort -urV); do
    if apt-get "${apt_source_options[@]}" source --download-only -qq "$package=$version" 2>fetch.log; then
      echo "Fetched the source of $package $version"
      return 0
    fi
    echo "Source of $package $version cannot be fetched: $(grep -m1 '^E:' fetch.log || true)" >&2
    rm -f "${package}"_*
  done
  echo "No version of $package could be fetched" >&2
  return 1
}
for package in "${source_packages[@]}"; do
  fetch_source "$package"
  dpkg-source -x "$(ls "${package}"_*.dsc)" "$package" >/dev/null
done

rm -rf "$prefix"
mkdir -p "$prefix"
common_options=(
  -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
)

# libjpeg-turbo: the libjpeg API only, plain C (no NASM needed for a couple of small masks).
cmake -S libjpeg-turbo -B build-jpeg "${common_options[@]}" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
cmake --build build-jpeg -j "$jobs"
cmake --install build-jpeg

# libpng against the static zlib of libz-mingw-w64-dev.
cmake -S libpng1.6 -B build-png "${common_options[@]}" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_INCLUDE_DIR="$mingw_root/include" -DZLIB_LIBRARY="$mingw_root/lib/libz.a"
cmake --build build-png -j "$jobs"
cmake --install build-png

echo "$recipe" >"$stamp"
cd /
[ -n "${PRISM_KEEP_DEPS_WORK:-}" ] || rm -rf "$work_dir"
echo "Windows libraries built into $prefix"
