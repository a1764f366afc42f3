#!/usr/bin/env bash
# Opt-in (not part of tools/test.sh: it downloads some 300 packages and takes minutes): installs the
# package into a fresh Debian 12 root made by mmdebstrap from Debian's mirror, with
# `apt install ./drenolit_*.deb` and nothing else, which proves the declared dependencies
# complete; then, as an ordinary user with a fresh HOME in that root, runs both programs'
# --version, a batch case, and the program offscreen to its main window, a calculation and its
# outputs (driven as in tests/package/test-package.sh), and removes the package, which must leave
# the user's data in place. Needs root (as CI runs) and network access to deb.debian.org.
#
#   tools/test-package-cleanroom.sh [MIRROR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRENOLIT_BUILD_DIR:-$root/build}"
mirror="${1:-http://deb.debian.org/debian}"

"$root/tools/package.sh" >/dev/null
cmake --build "$build" --target drenolit_driver
deb="$(ls "$build"/package/drenolit_*.deb)"
driver="$build/tests/package/plugins/generic/libdrenolit_driver.so"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp "$deb" "$tmp/drenolit.deb"
cp "$driver" "$tmp/libdrenolit_driver.so"

# What the user does, as the user «tester» in the fresh root.
cat >"$tmp/as-user.sh" <<'USER'
set -euo pipefail
export LC_ALL=C.UTF-8 LANG=C.UTF-8
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$HOME"
drenolit-batch --version
drenolit --version
printf 'case;obj_name;S;Spall;Sp;mtv;q;Np;Hd;Ht;Kq;Kt\nЦех;Машиностроительное предприятие;12,5;5;2;1000;1,2;100;400;150;0,82;0,56\n' >case.csv
drenolit-batch case.csv >out.csv || fail "drenolit-batch exited with $?"
grep -q '^Цех;001;' out.csv || fail "batch output: $(head -3 out.csv)"
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=/opt/driver QT_QPA_GENERIC_PLUGINS=drenolitdriver \
    DRENOLIT_DRIVER_LOG="$HOME/driver.log" timeout 180 drenolit || fail "drenolit exited with $?: $(cat driver.log)"
[ "$(tail -1 driver.log)" = done ] || fail "the driver did not finish: $(cat driver.log)"
grep -q '^calculated: ' driver.log || fail "no calculation: $(cat driver.log)"
ls -la ~/.local/share/drenolit ~/.local/share/drenolit/Отчеты
[ "$(stat -c %a ~/.local/share/drenolit/drenolit.ini)" = 600 ] || fail "drenolit.ini mode"
MANWIDTH=100 man drenolit-batch >man.txt || fail "man drenolit-batch does not open"
grep -q -- --journal man.txt || fail "man drenolit-batch: $(head -5 man.txt)"
USER

mmdebstrap --variant=apt --include=ca-certificates,man-db \
    --customize-hook='copy-in '"$tmp"'/drenolit.deb '"$tmp"'/as-user.sh /tmp' \
    --customize-hook='mkdir -p "$1/opt/driver/generic"' \
    --customize-hook='copy-in '"$tmp"'/libdrenolit_driver.so /opt/driver/generic' \
    --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get install -y /tmp/drenolit.deb' \
    --customize-hook='chroot "$1" useradd -m tester' \
    --customize-hook='chroot "$1" runuser -u tester -- bash /tmp/as-user.sh' \
    --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get remove -y drenolit' \
    --customize-hook='[ -f "$1/home/tester/.local/share/drenolit/BASE.FDB" ] || { echo "FAIL: apt remove took the user data" >&2; exit 1; }' \
    --customize-hook='[ ! -e "$1/usr/bin/drenolit" ] || { echo "FAIL: apt remove left /usr/bin/drenolit" >&2; exit 1; }' \
    bookworm "$tmp/root" "$mirror"
echo "PASS: clean-room install of $(basename "$deb") on Debian 12"
