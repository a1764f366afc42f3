#!/usr/bin/env bash
# Installs what is missing, builds, and runs drenolit-batch in the current folder with the given
# arguments. Without --database it reads work/BASE.FDB, the program's own database (built into
# build/data/BASE.FDB until ./tools/run.sh has made work/); the database is only read.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRENOLIT_BUILD_DIR:-$root/build}"
work="${DRENOLIT_WORK_DIR:-$root/work}"

# The results go to standard output: installing and building report on standard error.
"$root/tools/install-deps.sh" >&2
"$root/tools/build.sh" >&2

database=()
if [[ " $* " != *" --database "* && " $* " != *" --database="* && " $* " != *" --help "* ]]; then
    if [ -f "$work/BASE.FDB" ]; then
        database=(--database "$work/BASE.FDB")
    else
        database=(--database "$build/data/BASE.FDB")
    fi
fi
exec "$build/src/app/drenolit-batch" "${database[@]}" "$@"
