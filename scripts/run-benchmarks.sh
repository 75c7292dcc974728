#!/usr/bin/env bash
# Runs every benchmark built in the given build folder (default build-bench).
set -euo pipefail
build="${1:-build-bench}"
status=0
for bench in "$build"/bench/*_bench; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true || status=1
done
exit $status
