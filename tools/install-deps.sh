#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need, and generates the
# Russian locale the tests run under. Quick when everything is already there: apt is only asked
# for what is missing, and the locale is generated only when it is not yet.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6
    libqt6sql6-ibase
    libminizip-dev
    firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth x11-utils libxcb1-dev
    libxml2-utils
    fonts-dejavu-core fonts-liberation2
    libxlsxwriter-dev qt6-charts-dev libqt6opengl6-dev
    # Qt's own texts (standard buttons, dialogs, context menus) in Russian
    qt6-translations-l10n
    # the users' locale, ru_RU.UTF-8, which every test runs under
    locales
    poppler-utils python3-openpyxl
    # the checking build (ASan, UBSan, libFuzzer) and the programs that read the outputs in tests
    clang clang-format libclang-rt-dev libxml2-dev
    libreoffice-writer-nogui libreoffice-calc-nogui
    # the Debian package (tools/package.sh) and its checks
    dpkg-dev lintian desktop-file-utils appstream mmdebstrap
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Устанавливаются пакеты: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run where the users are: a Russian desktop.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
    echo "Создается локаль ru_RU.UTF-8"
    if grep -q '^[# ]*ru_RU\.UTF-8 UTF-8' /etc/locale.gen; then
        "${sudo_cmd[@]}" sed -i 's/^[# ]*\(ru_RU\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    else
        echo 'ru_RU.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo_cmd[@]}" locale-gen
fi
