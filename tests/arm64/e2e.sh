#!/usr/bin/env bash
# The arm64 zelks under qemu-user as a user meets it: in an Xvfb of the test's own with openbox,
# driven with xdotool and looked at through screenshots. The start-up plot area is the build
# machine's (x86-64) zelks-render picture pixel for pixel; NumP1's up arrow leaves 4 and the
# picture as they are (five periods do not fit); a value typed into Amplitud1 redraws as
# zelks-render draws it; the close button ends the program with exit code 0.
#
#   e2e.sh ZELKS ZELKS-RENDER EMULATOR...    exit 0 passed, 1 failed, 77 skipped
#
# ZELKS is the arm64 program, run as EMULATOR... ZELKS; ZELKS-RENDER is the build machine's own.
set -uo pipefail
source "$(dirname "$0")/../support/shell.sh"

zelks=$1 render=$2
shift 2
emulator=("$@")
for tool in Xvfb openbox xdotool xwininfo import convert compare identify; do
    command -v "$tool" >/dev/null || skip "$tool is not installed; scripts/dev.sh installs it"
done

work=$(mktemp -d)
server= wm= program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# openbox's log and anything the program keeps go to a home of the test's own.
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$HOME"
start_xvfb "$work" 1024x768x24
export DISPLAY=$display
openbox >/dev/null 2>&1 &
wm=$!

"$render" -o "$work/expected.png" || fail "zelks-render failed"
"$render" --amplitude1 20 -o "$work/amplitude.png" || fail "zelks-render failed"

"${emulator[@]}" "$zelks" >"$work/stdout" 2>"$work/stderr" &
program=$!
wait_for_window || fail "the window did not appear: $(cat "$work/stderr")"
window=$id

# The start-up picture; plot_at is then where the plot area lies on the screen, the client's
# left edge below the menu bar.
wait_for_plot "$work" "$window" "$work/expected.png" ||
    fail "the start-up plot area differs from zelks-render's in ${differing:-all} pixels"
echo "the start-up plot area is the x86-64 zelks-render's picture"
IFS=+ read -r _ plot_x plot_y <<<"$plot_at"

# A click at a point below the menu bar, from the client's left edge.
click() {
    xdotool mousemove $((plot_x + $1)) $((plot_y + $2)) click 1
    sleep 0.4
}
box() { # name: the NumP1 box (41 x 22 at 368, 19) as shown
    import -window root "$work/shot.png" || fail "import failed"
    convert "$work/shot.png" -crop "41x22+$((plot_x + 368))+$((plot_y + 19))" +repage "$work/$1.png"
}

# NumP1 at 3, 19 in GrBox1 at 365, 0: its up arrow. Five periods do not fit the width: it stays 4.
click $((365 + 3 + 12)) $((93 + 43 + 11)) # Amplitud2, so that no caret blinks in NumP1
box before
click $((365 + 3 + 33)) $((19 + 6))
sleep 0.5
click $((365 + 3 + 12)) $((93 + 43 + 11))
box after
[ "$(compare -metric AE "$work/after.png" "$work/before.png" null: 2>&1)" = 0 ] ||
    fail "NumP1's up arrow changed the box"
wait_for_plot "$work" "$window" "$work/expected.png" ||
    fail "NumP1's up arrow changed the picture in ${differing:-all} pixels"
echo "NumP1's up arrow leaves 4 and the picture"

# Amplitud1, below NumP1: 20 typed.
click $((365 + 3 + 12)) $((43 + 11))
xdotool key ctrl+a type 20
wait_for_plot "$work" "$window" "$work/amplitude.png" ||
    fail "Amplitud1 = 20 differs from zelks-render --amplitude1 20 in ${differing:-all} pixels"
echo "a typed amplitude redraws as zelks-render draws it"

# The close button, at the right of openbox's title bar above the client area.
close_by_title_button "$window" "$program"
program=
[ "$status" = 0 ] || fail "the close button ended the program with ${status:-no exit}: $(cat "$work/stderr")"
echo "the close button ends the program with exit code 0"
