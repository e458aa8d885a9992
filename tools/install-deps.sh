#!/usr/bin/env bash
# Installs the Debian packages Prismhollow needs and that are missing: "run" for building and
# running the program, "test" for the tests as well, "bench" for the benchmark as well, "windows"
# for cross-building the Windows program and its tests under Wine. Uses apt-get as root, or through sudo.
set -euo pipefail

run_packages=(
  cmake make g++ pkg-config
  libsdl2-dev libwayland-dev wayland-protocols libx11-dev libxrandr-dev libgl-dev libglu1-mesa-dev libjpeg-dev libpng-dev zlib1g-dev
  libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0 libegl-dev
)
test_packages=(
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils suckless-tools imagemagick libx11-dev libxfixes-dev
  xrestop  # the X server's per-client resource counts, for the window-rebuild test
  valgrind clang libclang-rt-dev pngcheck python3 desktop-file-utils man-db
  xscreensaver  # the real X11 screen-saver daemon the program runs under in one test
  openbox  # a window manager of the desktop conventions (EWMH), over which the X11 wallpaper is tested
  xserver-xorg-core xserver-xorg-video-dummy  # an X server with two monitors for the saver's tests
  mate-screensaver dbus dbus-x11  # MATE's screen saver, run on its own session bus in one test
  lintian appstream  # `make package` and the package test judge the Debian package
  dpkg-dev  # unpacks the libjpeg-turbo source that `make fuzz` builds instrumented
  libfaketime apitrace apitrace-tracers  # move the clock of a running program and record its GL calls
  # Wayland compositors the program runs under natively, their screenshots and real key presses
  sway swayidle xwayland grim wtype weston kwin-wayland
)
# The benchmark needs the test packages and the peer hack it times the real program against.
bench_packages=(
  xscreensaver-gl  # gleidescope, which bench/swap_rate.sh times beside the program
)
# The Windows build compiles its own libjpeg-turbo and libpng from Debian's source packages
# (dpkg-dev unpacks them); Wine runs the result on Xvfb.
windows_packages=(
  cmake make dpkg-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
  wine wine64 xvfb xauth xdotool x11-utils pngcheck python3 imagemagick
  wixl msitools  # build the Windows Installer package and read it back
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils  # two monitors for the saver's test
)

mode=${1:-run}
case "$mode" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
  bench) wanted=("${run_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  *)
    echo "usage: $0 [run|test|bench|windows]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt=(sudo apt-get)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
