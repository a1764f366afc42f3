#!/usr/bin/env bash
# Builds the Debian package build/package/drenolit_<version>_<arch>.deb from the build in build/:
# CPack with dpkg-shlibdeps for the libraries' dependencies (packaging/CMakeLists.txt says what
# goes in). Install it with: sudo apt install ./build/package/drenolit_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRENOLIT_BUILD_DIR:-$root/build}"

"$root/tools/install-deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# Only what the package holds: installing never builds the tests and benchmarks.
cmake --build "$build" --parallel "$(nproc)" --target drenolit drenolit-batch database methodology package_files
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >"$build/package.log") || {
    cat "$build/package.log" >&2
    exit 1
}
rm -rf "$build/package/_CPack_Packages"
ls "$build"/package/drenolit_*.deb
