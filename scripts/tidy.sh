#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the program's sources with the compile commands of a build
# folder (default build/); fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
mapfile -t files < <(git ls-files 'src/*.cpp')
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
