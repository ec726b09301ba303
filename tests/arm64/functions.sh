#!/usr/bin/env bash
# Runs a QtTest program under the emulator with every test function but those named: for a test of
# which one function cannot run or differs under qemu-user on arm64 (tests/arm64/leftout.cmake
# says which and why), the rest still runs.
#
#   functions.sh PROGRAM LEFT-OUT-FUNCTION... -- EMULATOR...
set -uo pipefail
source "$(dirname "$0")/../support/shell.sh"

program=$1
shift
left_out=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    left_out+=("$1")
    shift
done
[ "${1:-}" = -- ] || fail "usage: functions.sh PROGRAM FUNCTION... -- EMULATOR..."
shift
listed=$("$@" "$program" -functions) || fail "$program -functions failed"
functions=()
for function in $(sed -n 's/()$//p' <<<"$listed"); do
    for name in "${left_out[@]}"; do
        [ "$function" = "$name" ] && continue 2
    done
    functions+=("$function")
done
for name in "${left_out[@]}"; do
    grep -qx "$name()" <<<"$listed" || fail "$program has no test function $name"
done
[ ${#functions[@]} -gt 0 ] || fail "$program has no other test function"
echo "Left out: ${left_out[*]}"
exec "$@" "$program" "${functions[@]}"
