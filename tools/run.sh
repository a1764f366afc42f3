#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in work/, the folder that holds
# BASE.FDB, drenolit.ini, the reports folder and the methodology document.
# An existing work/BASE.FDB is never replaced: it holds the user's last calculation.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRENOLIT_BUILD_DIR:-$root/build}"
work="${DRENOLIT_WORK_DIR:-$root/work}"

"$root/tools/install-deps.sh"
"$root/tools/build.sh"

mkdir -p "$work"
[ -f "$work/BASE.FDB" ] || cp "$build/data/BASE.FDB" "$work/BASE.FDB"
[ -f "$work/drenolit.ini" ] || cp "$root/data/drenolit.ini" "$work/drenolit.ini"
for doc in "$build"/data/*.pdf; do
    [ -e "$doc" ] || continue
    [ -f "$work/$(basename "$doc")" ] || cp "$doc" "$work/"
done

cd "$work"
exec "$build/src/app/drenolit" "$@"
