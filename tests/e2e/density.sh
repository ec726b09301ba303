#!/usr/bin/env bash
# The program on a denser screen: started in an Xvfb of its own under QT_SCALE_FACTOR=RATIO, the
# plot area on the screen (read with ImageMagick's import) is zelks-render's PNG at
# --pixel-ratio RATIO pixel for pixel: the picture drawn in device pixels and shown unresampled.
#
#   density.sh ZELKS ZELKS-RENDER RATIO    exit 0 passed, 1 failed, 77 skipped
set -uo pipefail
source "$(dirname "$0")/../support/shell.sh"

zelks=$1 render=$2 ratio=$3
for tool in Xvfb xdotool import convert compare identify; do
    command -v "$tool" >/dev/null || skip "$tool is not installed; the set-up script installs it"
done

work=$(mktemp -d)
server= program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
"$render" --pixel-ratio "$ratio" -o "$work/expected.png" || fail "zelks-render failed"
size=$(identify -format '%wx%h' "$work/expected.png")
mkdir -p "$work/home"

# On a heavily loaded machine a fresh server was seen once to refuse the program's connection;
# a second server is tried before the test fails.
for attempt in 1 2; do
    rm -f "$work/display"
    start_xvfb "$work" 1600x1200x24
    export DISPLAY=$display
    HOME=$work/home QT_SCALE_FACTOR=$ratio "$zelks" 2>"$work/stderr" &
    program=$!
    wait_for_window && break
    kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
    kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    program= server=
    echo "attempt $attempt: the window did not appear: $(cat "$work/stderr")"
done
[ -n "$id" ] || fail "the window did not appear: $(cat "$work/stderr")"
wait_for_plot "$work" "$id" "$work/expected.png" ||
    fail "at ratio $ratio the plot area ($size at ${plot_at:-?}) differs from zelks-render's PNG in ${differing:-all} pixels"
echo "at ratio $ratio the plot area ($size) is zelks-render's PNG"
