#!/usr/bin/env bash
# Runs the fuzz targets for a long time, all at once, each in its own process, and prints what each
# reached (executions, coverage, features). Builds them first with the fuzz preset (clang,
# optimised, libFuzzer + ASan + UBSan). The targets and their options are those CTest runs
# (tests/fuzz/CMakeLists.txt), only for longer.
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]    default: 600 seconds, every target
#
# What a target finds is kept in build/fuzz/tests/fuzz/corpus/<target> and used again by the next
# run; a failing input is left in build/fuzz/tests/fuzz/findings/ and makes the script end with 1.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
root=build/fuzz
cmake --preset fuzz >/dev/null

# The fuzz tests of CTest as lines: with "names" each target's name, otherwise its name and its
# command, the words separated by the unit separator. CTest knows a command once it is built.
fuzz_tests() { # names|commands
    ctest --test-dir "$root" -R '^fuzz\.' --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    words = [test["name"].removeprefix("fuzz.")]
    if sys.argv[1] == "commands":
        if "command" not in test:
            continue
        words += test["command"]
    print("\x1f".join(words))
' "$1"
}

mapfile -t known < <(fuzz_tests names | sort)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${known[@]}")
for target in "${targets[@]}"; do
    printf '%s\n' "${known[@]}" | grep -qxF "$target" || {
        echo "no fuzz target $target; there are: ${known[*]}" >&2
        exit 2
    }
done
cmake --build --preset fuzz --target "${targets[@]}"

declare -A commands
while IFS= read -r line; do
    commands[${line%%$'\x1f'*}]=${line#*$'\x1f'}
done < <(fuzz_tests commands)

mkdir -p "$root/logs"
pids=()
for target in "${targets[@]}"; do
    IFS=$'\x1f' read -r -a command <<<"${commands[$target]}"
    command=("${command[@]/#-max_total_time=*/-max_total_time=$seconds}")
    "${command[@]}" >"$root/logs/$target.log" 2>&1 &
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
