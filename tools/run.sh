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

"$root/tools/prepare-work.sh" "$build" "$work"

cd "$work"
exec "$build/src/app/drenolit" "$@"
