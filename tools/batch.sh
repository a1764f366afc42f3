#!/usr/bin/env bash
# Installs what is missing, builds, prepares work/ as run.sh does, and runs drenolit-batch in the
# current folder with the given arguments. Without --database it calculates on work/BASE.FDB, the
# program's own database, which it only reads.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRENOLIT_BUILD_DIR:-$root/build}"
work="${DRENOLIT_WORK_DIR:-$root/work}"

# The results may go to standard output: installing and building report on standard error.
"$root/tools/install-deps.sh" >&2
"$root/tools/build.sh" >&2
"$root/tools/prepare-work.sh" "$build" "$work" >&2

database=(--database "$work/BASE.FDB")
for argument in "$@"; do
    case "$argument" in
        --database | --database=*) database=() ;;
    esac
done
exec "$build/src/app/drenolit-batch" "${database[@]}" "$@"
