#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRENOLIT_BUILD_DIR:-$root/build}"

"$root/tools/install-deps.sh"
"$root/tools/build.sh"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
# Passing tests print nothing: the server test's line says whether it ran against a Firebird server.
grep -h "^Сервер Firebird" "$build/Testing/Temporary/LastTest.log" || true
