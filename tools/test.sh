#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest and the Debian package's
# test (tools/test-package.sh); then builds the checking
# build (build-asan/: AddressSanitizer, UndefinedBehaviorSanitizer, assertions on, the fuzz
# targets) and runs every test and a bounded fuzzing run there too.
# DRENOLIT_CHECKING_BUILD=0 skips the checking build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRENOLIT_BUILD_DIR:-$root/build}"
checking="${DRENOLIT_CHECKING_BUILD_DIR:-$root/build-asan}"

"$root/tools/install-deps.sh"
"$root/tools/check-format.sh"
"$root/tools/build.sh"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
# Passing tests print nothing: the server test's line says whether it ran against a Firebird server.
grep -h "^Сервер Firebird" "$build/Testing/Temporary/LastTest.log" || true
# The Debian package as users get it: built, checked by lintian, unpacked and run with a fresh HOME.
"$root/tools/test-package.sh"

if [ "${DRENOLIT_CHECKING_BUILD:-1}" = 0 ]; then
    exit 0
fi

# shellcheck source=tools/sanitizer-env.sh
source "$root/tools/sanitizer-env.sh"
if [ ! -f "$checking/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$checking" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DDRENOLIT_SANITIZE=ON -DDRENOLIT_FUZZ=ON
fi
cmake --build "$checking" --parallel "$(nproc)"
# No blanket retry: a test that fails is a failure. The one exception is LeakSanitizer's own tracer
# crashing at exit ("Tracer caught signal"), which says nothing about the program; the processes
# that run the engine check leaks before its threads wind down (store/Database.cpp), and a test
# that still meets the crash, and nothing else, runs once more.
# Left out here (they run in build/ above):
# - BatchRunTest and TerminationTest, which start the program's executables: in those processes
#   LeakSanitizer's exit-time tracer crashed every time ("Tracer caught signal 11"; clang 14 with
#   the engine's threads), and use_tls=0, which avoids it, reports what only thread-local storage holds.
excluded='^(BatchRunTest|TerminationTest)$'
if ctest --test-dir "$checking" --output-on-failure --parallel "$(nproc)" -E "$excluded"; then
    exit 0
fi
log="$checking/Testing/Temporary/LastTest.log"
retry=()
while IFS=: read -r _ name; do
    # The test's output in the log runs from its "N/M Test: name" line to "<end of output>".
    if awk -v t="$name" '$0 ~ "^[0-9]+/[0-9]+ Test: " && $NF == t {on = 1} on && /<end of output>/ {on = 0}
                         on && /Tracer caught signal/ {found = 1} END {exit !found}' "$log"; then
        retry+=("$name")
    else
        echo "Не прошел: $name" >&2
        exit 1
    fi
done <"$checking/Testing/Temporary/LastTestsFailed.log"
echo "Повтор после сбоя трассировщика LeakSanitizer: ${retry[*]}" >&2
ctest --test-dir "$checking" --output-on-failure -R "^($(IFS='|'; echo "${retry[*]}"))\$"
