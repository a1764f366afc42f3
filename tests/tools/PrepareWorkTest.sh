#!/usr/bin/env bash
# The working folder run.sh prepares: the settings copy (it holds the password) is readable by
# its owner only, and nothing the user already has there is replaced.
set -euo pipefail
root="$1"
build="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
umask 022
fail() { echo "FAIL: $*" >&2; exit 1; }

# A fresh folder.
"$root/tools/prepare-work.sh" "$build" "$tmp/fresh"
[ "$(stat -c %a "$tmp/fresh/drenolit.ini")" = 600 ] || fail "new drenolit.ini has mode $(stat -c %a "$tmp/fresh/drenolit.ini")"
[ "$(stat -c %a "$tmp/fresh/BASE.FDB")" = 600 ] || fail "new BASE.FDB has mode $(stat -c %a "$tmp/fresh/BASE.FDB")"
cmp -s "$root/data/drenolit.ini" "$tmp/fresh/drenolit.ini" || fail "new drenolit.ini differs from data/drenolit.ini"
cmp -s "$build/data/BASE.FDB" "$tmp/fresh/BASE.FDB" || fail "BASE.FDB was not copied"

# A folder from an earlier run: its settings and database stay, the settings are closed to others.
mkdir -p "$tmp/used"
printf '[Database]\nPassword=mine\n' >"$tmp/used/drenolit.ini"
chmod 644 "$tmp/used/drenolit.ini"
printf 'user data' >"$tmp/used/BASE.FDB"
"$root/tools/prepare-work.sh" "$build" "$tmp/used"
[ "$(stat -c %a "$tmp/used/drenolit.ini")" = 600 ] || fail "existing drenolit.ini keeps mode $(stat -c %a "$tmp/used/drenolit.ini")"
grep -q 'Password=mine' "$tmp/used/drenolit.ini" || fail "existing drenolit.ini was replaced"
[ "$(cat "$tmp/used/BASE.FDB")" = 'user data' ] || fail "existing BASE.FDB was replaced"
echo "PASS"
