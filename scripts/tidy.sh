#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the program's sources and its tests with the compile commands of a
# build folder (default build/); fails on any finding. The fuzz targets are built by another compiler
# in their own folder and are not in those compile commands.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
mapfile -t files < <(git ls-files 'src/*.cpp' 'tests/*.cpp' | grep -v '^tests/fuzz/')
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "${files[@]}" > "$report" 2>&1 || true
# run-clang-tidy's exit status differs between versions: judge by its findings.
if grep -qE '(warning|error): ' "$report"; then
    grep -E -A3 '(warning|error): ' "$report" >&2
    echo "tidy: findings above" >&2
    exit 1
fi
echo "tidy: ${#files[@]} files clean"
