#!/usr/bin/env bash
# Formats the C++ sources with .clang-format (`make format`), or with --check lists the files
# that differ from it and fails (`make format-check`, run by CI).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^tools/.*/node_modules/')
if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run --Werror "${files[@]}"
    echo "format: ${#files[@]} files follow .clang-format"
else
    clang-format -i "${files[@]}"
fi
