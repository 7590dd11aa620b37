#!/usr/bin/env bash
# Installs the Debian packages the project needs (only what is missing), then
# configures and builds. Usage: scripts/setup.sh [build-dir [target...]]
# With targets named, only those are built (the program alone for scripts/run.sh).
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config python3
    qt6-base-dev qt6-image-formats-plugins libqt6svg6 qt6-webengine-dev qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk
    libjpeg62-turbo-dev libpng-dev libtiff-dev libblkid-dev libwmf-dev fonts-urw-base35
    libsane-dev libsane1
    clang libclang-rt-14-dev clang-format
    xvfb xauth x11-utils x11-xkb-utils xdotool xclip poppler-utils desktop-file-utils libxcb1-dev
    exfatprogs exfat-fuse dosfstools fusefat
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shift || true
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if (($#)); then
    cmake --build "$build" --target "$@"
else
    cmake --build "$build"
fi
