#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Kestrava needs to build, run and test,
# skipping the step when they are all present. Uses sudo when not root.
set -euo pipefail

packages=(g++ cmake ninja-build make qt6-base-dev fonts-liberation fonts-dejavu-core)
if [ "${1:-}" = "--test" ]; then
    packages+=(poppler-utils xvfb xauth xclip)
fi
if [ "${1:-}" = "--check" ]; then
    packages+=(clang-format clang-tidy)
fi
if [ "${1:-}" = "--bench" ]; then
    packages+=(libbenchmark-dev libhamlib-dev pkg-config)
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
