#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Kestrava needs to build, run and test,
# skipping the step when they are all present. Uses sudo when not root.
set -euo pipefail

# xdg-utils brings xdg-open, the default editor the prefix finder opens country.txt with.
# libxcb1-dev: the clipboard server asks the X display who owns the clipboard.
# libwayland-dev (with pkg-config): the clipboard server speaks the compositor's data-control protocol.
packages=(g++ cmake ninja-build make ccache qt6-base-dev libxcb1-dev libwayland-dev pkg-config fonts-liberation fonts-dejavu-core xdg-utils)
# Packaging: dpkg-shlibdeps (dpkg-dev) and file for the Debian package.
if [ "${1:-}" = "--package" ] || [ "${1:-}" = "--test" ]; then
    packages+=(dpkg-dev file)
fi
# The test suite also builds the package and checks it and the desktop files with their validators.
if [ "${1:-}" = "--test" ]; then
    packages+=(poppler-utils xvfb xauth xclip openbox xdotool x11-apps x11-utils desktop-file-utils appstream lintian man-db)
    # Hamlib's rotator daemon rotctld and its dummy rotator: the rotator tests turn it.
    packages+=(libhamlib-utils)
    # Real Wayland compositors for the Wayland tests, the toolkit's Wayland platform and wl-paste/wl-copy.
    packages+=(weston xwayland mutter dbus dbus-user-session sway qt6-wayland wl-clipboard util-linux)
fi
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-dev)
fi
if [ "${1:-}" = "--check" ]; then
    packages+=(clang-format clang-tidy)
fi
if [ "${1:-}" = "--bench" ]; then
    # python3-pyhamtools: the reference lookup_bench measures --lookup - against.
    packages+=(libbenchmark-dev libhamlib-dev pkg-config libxcb1-dev xvfb openbox python3-pyhamtools)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
