#!/usr/bin/env bash
# Builds the Debian package and tests it as users get it (tests/package/test-package.sh):
# lintian, then the package unpacked into a temporary root and run from there with a fresh HOME.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRENOLIT_BUILD_DIR:-$root/build}"

"$root/tools/package.sh" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target drenolit_driver previous_database
"$root/tests/package/test-package.sh" "$build"/package/drenolit_*.deb "$build"
