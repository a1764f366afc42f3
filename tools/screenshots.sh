#!/usr/bin/env bash
# Builds if needed and saves pictures of the splash, the main window and each dialog into
# screenshots/, taken under a virtual X server on a copy of the built BASE.FDB.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRENOLIT_BUILD_DIR:-$root/build}"
out="$root/screenshots"

log="$(mktemp)"
if ! "$root/tools/build.sh" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build/data/BASE.FDB" "$work/BASE.FDB"
cp "$root/data/drenolit.ini" "$work/drenolit.ini"
mkdir -p "$out"

cd "$work"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tools/screenshots/drenolit_screenshots" "$out"

# The sample report as pictures, where LibreOffice is installed.
if command -v soffice >/dev/null && command -v pdftoppm >/dev/null; then
    for rtf in "$out"/*.rtf; do
        [ -e "$rtf" ] || continue
        soffice -env:UserInstallation=file://"$work"/lo --headless --convert-to pdf --outdir "$out" "$rtf" >/dev/null 2>&1 || continue
        pdf="${rtf%.rtf}.pdf"
        pdftoppm -r 40 -png -singlefile "$pdf" "${rtf%.rtf}" && echo "${rtf%.rtf}.png"
    done
fi
