#!/usr/bin/env bash
# Makes the README's pictures again: a screenshot of the real window (the program under Xvfb,
# taken with ImageMagick's import) and one zelks-render picture. Builds the programs first.
#
#   scripts/screenshot.sh [DISPLAY]    e.g. scripts/screenshot.sh :81
#
# Without DISPLAY, Xvfb picks a free display number itself. Writes doc/window.png and
# doc/zelks-render.png.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset dev >/dev/null
cmake --build --preset dev --target zelks zelks-render >/dev/null
mkdir -p doc

# The picture beside its command in the README; keep the two in step.
build/dev/tools/zelks-render --periods1 2 --periods2 4 --phase 0 --scale 25 --detail 20 \
    --width 320 --height 320 -o doc/zelks-render.png

workdir=$(mktemp -d)
server=
program=
# Ends the program and the server this script started, whatever state they are in, and keeps the
# script's own exit status: a process ended by kill reports 143, which must not end the cleanup
# early (set -e) nor become the script's status.
cleanup() {
    local status=$?
    set +e
    for pid in $program $server; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$workdir"
    exit $status
}
trap cleanup EXIT

if [ $# -ge 1 ]; then
    display=$1
    # A server already there would answer the checks below and be photographed instead.
    if xdpyinfo -display "$display" >/dev/null 2>&1; then
        echo "display $display is in use; name a free one or none" >&2
        exit 1
    fi
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp 2>"$workdir/xvfb.log" &
    server=$!
    for _ in $(seq 100); do
        xdpyinfo -display "$display" >/dev/null 2>&1 && break
        sleep 0.1
    done
else
    mkfifo "$workdir/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$workdir/displayfd" 2>"$workdir/xvfb.log" &
    server=$!
    read -r number <"$workdir/displayfd"
    display=:$number
fi
kill -0 "$server" 2>/dev/null && xdpyinfo -display "$display" >/dev/null 2>&1 || {
    cat "$workdir/xvfb.log" >&2
    echo "Xvfb did not start on $display" >&2
    exit 1
}

DISPLAY=$display QT_QPA_PLATFORM= build/dev/src/zelks &
program=$!
window=
for _ in $(seq 100); do
    window=$(DISPLAY=$display xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -1) || true
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || {
    echo "the window did not appear" >&2
    exit 1
}
sleep 1 # the first paint
import -display "$display" -window "$window" doc/window.png
echo "doc/window.png, doc/zelks-render.png written"
