#!/usr/bin/env bash
# Runs the fuzz targets for a long time, all at once, each in its own process, and prints what each
# reached (executions, coverage, features). Builds them first with the fuzz preset (clang,
# optimised, libFuzzer + ASan + UBSan).
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]    default: 600 seconds, every target
#
# What a target finds is kept in build/fuzz/corpus/<target> and used again by the next run; a crash
# leaves its input in build/fuzz/findings/ and makes the script end with 1.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(reading renderer options canvas pngwriter svgwriter)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

root=build/fuzz
mkdir -p "$root/findings" "$root/logs"
pids=()
for target in "${targets[@]}"; do
    corpus=$root/corpus/$target
    mkdir -p "$corpus"
    dictionary=()
    [ -f "tests/fuzz/$target.dict" ] && dictionary=("-dict=tests/fuzz/$target.dict")
    "$root/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$root/findings/$target-" "${dictionary[@]}" \
        "$corpus" "tests/fuzz/corpus/$target" >"$root/logs/$target.log" 2>&1 &
    pids+=($!)
done

status=0
for k in "${!targets[@]}"; do
    target=${targets[$k]}
    if wait "${pids[$k]}"; then
        result="clean"
    else
        result="FAILED (see $root/logs/$target.log)"
        status=1
    fi
    summary=$(grep -aE '^#[0-9]+[[:space:]]+DONE' "$root/logs/$target.log" | tail -1 || true)
    echo "$target: $result; ${summary:-no summary}"
done
exit $status
