# Sourced by the scripts that build a library from Debian's own source package: makes sure apt
# can fetch source packages, adding a deb-src entry of ours only when the machine has none.
# Defines as_root (empty for root, else sudo) and apt_source_options for `apt-get source`.

apt_list=/etc/apt/sources.list.d/prismhollow-deb-src.sources

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
  # apt's download sandbox user cannot write into root's build tree; root fetches directly.
  apt_source_options=(-o APT::Sandbox::User=root)
else
  as_root=(sudo)
  apt_source_options=()
fi

have_debian_sources() {
  local package
  for package in "$@"; do
    # grep reads to the end: -q would close the pipe early and fail it under pipefail.
    apt-cache showsrc --only-source "$package" 2>/dev/null | grep '^Package:' >/dev/null || return 1
  done
}

# ensure_debian_sources PACKAGE...: apt can fetch these source packages, or the script ends.
ensure_debian_sources() {
  have_debian_sources "$@" && return 0
  if [ ! -f "$apt_list" ]; then
    . /etc/os-release
    local codename=${VERSION_CODENAME:?no Debian codename in /etc/os-release}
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
  if ! have_debian_sources "$@"; then
    echo "apt finds no source packages for $*" >&2
    exit 1
  fi
}
