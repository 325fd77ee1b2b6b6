#!/usr/bin/env bash
# Installs, with apt-get, whatever Tornavel needs to build, run and test on
# Debian 12 and is not yet installed. Run as root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libgl-dev libxkbcommon-dev fonts-dejavu-core fonts-urw-base35
    libgtest-dev libgmock-dev
    xdg-utils libfile-mimeinfo-perl shared-mime-info desktop-file-utils
    strace time util-linux
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Run as root (or with sudo) to install the missing packages." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
