#!/usr/bin/env bash
# Runs every fuzz target of a KESTRAVA_FUZZ build for SECONDS seconds each, starting from its
# committed seed corpus (tests/fuzz/corpus/<target>, never written to). Inputs that grow the
# coverage are kept in <build>/corpus; an input that fails is saved in <build>/artifacts and
# fails the run.
#   scripts/run-fuzzers.sh <build folder> [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder}
seconds=${2:-10}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
for fuzzer in "$build"/fuzz/fuzz_*; do
    name=$(basename "$fuzzer")
    mkdir -p "$build/corpus/$name" "$build/artifacts"
    echo "== $name: ${seconds}s"
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "$build/corpus/$name" "tests/fuzz/corpus/$name" \
        > "$build/artifacts/$name.log" 2>&1; then
        tail -n 60 "$build/artifacts/$name.log"
        echo "== $name FAILED (see $build/artifacts)"
        status=1
    else
        grep -E '^stat::number_of_executed_units' "$build/artifacts/$name.log" || true
    fi
done
exit $status
