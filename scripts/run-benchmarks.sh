#!/usr/bin/env bash
# Runs every benchmark built in the given build folder (default build-bench), then prints each
# ratio beside its goal again, together (the lines the benchmarks start with "ratio:").
set -euo pipefail
build="${1:-build-bench}"
status=0
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
for bench in "$build"/bench/*_bench; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true | tee -a "$report" || status=1
done
echo "== ratios and goals"
grep '^ratio:' "$report" | sed 's/^ratio: //' || true
exit $status
