#!/usr/bin/env bash
# Prepares the working folder the program runs in: BASE.FDB, drenolit.ini and the methodology
# document, each copied from the build or the sources only when the folder lacks it, so that the
# user's database and settings are never replaced.
# Usage: prepare-work.sh <build folder> <working folder>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
work="$2"

mkdir -p "$work"
# The embedded engine asks no password: the database is its owner's alone, like the settings.
[ -f "$work/BASE.FDB" ] || (umask 077 && cp "$build/data/BASE.FDB" "$work/BASE.FDB" && chmod 600 "$work/BASE.FDB")
# The settings hold the database password: readable by their owner only.
[ -f "$work/drenolit.ini" ] || (umask 077 && cp "$root/data/drenolit.ini" "$work/drenolit.ini")
chmod go-rwx "$work/drenolit.ini"
for doc in "$build"/data/*.pdf; do
    [ -e "$doc" ] || continue
    [ -f "$work/$(basename "$doc")" ] || cp "$doc" "$work/"
done
