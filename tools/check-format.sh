#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what its .clang-format makes of it.
# Fix with: cmake --build build --target format
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
format="$(command -v clang-format-14 || command -v clang-format)"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
bad=()
for f in "${sources[@]}"; do
    if ! "$format" --dry-run -Werror "$f" >/dev/null 2>&1; then
        bad+=("$f")
    fi
done
if [ ${#bad[@]} -ne 0 ]; then
    echo "Не отформатированы по .clang-format (cmake --build build --target format):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "Форматирование: ${#sources[@]} файлов в порядке"
