#!/usr/bin/env bash
# Runs a Windows program of the Windows build under Wine, in the Wine prefix PREFIX, made on first
# use (by one caller at a time) inside the build tree with a home of its own beside it, never in
# the user's home: nothing asked, no Mono or Gecko installer, no Wine messages. The test runner's
# emulator for the plot tests.
#
#   wine.sh PREFIX PROGRAM.exe ARGUMENTS...
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's menu entries and file types go to a home of the prefix's own, not to the user's.
export HOME=$prefix-home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
mkdir -p "$HOME"
# Console programs: no display is needed, and none of the caller's is used.
unset DISPLAY WAYLAND_DISPLAY
if [ ! -e "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -e "$prefix/system.reg" ]; then
        rm -rf "$prefix"
        wineboot --init >/dev/null 2>&1
        wineserver --wait
    fi
    exec 9>&-
fi
# Windows' line ends taken off what the program writes, so that the listing of the tests reads as
# it does on Linux. Under load, one start in some hundreds fails at once before the program runs (a
# GoogleTest program always writes its first line): without a word, or with Wine's own line of a
# wineserver that was ending as the start reached it ("wine client error:0: recvmsg: Connection
# reset by peer"). That start is made once more.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for attempt in 1 2; do
    status=0
    wine "$@" >"$output" 2>&1 || status=$?
    if [ "$status" -eq 0 ] || grep -qv '^wine client error:' "$output" || [ "$attempt" -eq 2 ]; then
        break
    fi
    echo "wine.sh: Wine ended with $status before the program wrote anything: $(head -c 200 "$output"); starting it again" >&2
done
tr -d '\r' <"$output"
exit "$status"
