#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Quick when everything is already there: apt is only asked for what is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6
    libqt6sql6-ibase
    libminizip-dev
    firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth x11-utils libxcb1-dev
    libxml2-utils
    fonts-dejavu-core fonts-liberation2
    libxlsxwriter-dev qt6-charts-dev libqt6opengl6-dev
    poppler-utils python3-openpyxl
    # the checking build (ASan, UBSan, libFuzzer) and the programs that read the outputs in tests
    clang clang-format libclang-rt-dev libxml2-dev
    libreoffice-writer-nogui
    # the Debian package (tools/package.sh) and its checks
    dpkg-dev lintian desktop-file-utils appstream mmdebstrap
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Устанавливаются пакеты: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
