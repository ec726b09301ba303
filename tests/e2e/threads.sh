#!/usr/bin/env bash
# No thread of the programs' own, counted by strace -f as the threads a process creates (clone and
# clone3 with CLONE_THREAD) from its start to its end, however short they lived:
#   zelks at QT_SCALE_FACTOR=3, until its start-up picture is on the screen of an Xvfb of the
#   test's own, creates no more than a bare Qt window (BAREWINDOW) shown there the same way;
#   zelks-render, drawing the largest picture it takes (16384 x 16384) and a wide one, none.
# In Qt's own style the workers of Qt's thread pool, which name themselves "Thread (pooled)", are
# not counted: Qt's raster engine hands them the fills of large antialiased paths, such as the
# Fusion panels of the combo box and the spin boxes' arrows at ratio 3, which a bare window lacks.
# In the Windows style, whose panels are plain rectangles, every thread counts.
#
#   threads.sh [--own-bus DBUS-RUN-SESSION] ZELKS ZELKS-RENDER BAREWINDOW
#       exit 0 passed, 1 failed, 77 skipped; --own-bus: the whole test under a session bus of
#       its own, so that neither window starts one
set -uo pipefail
source "$(dirname "$0")/../support/shell.sh"

if [ "${1:-}" = --own-bus ]; then
    ! no_account || skip "$no_account_reason"
    exec "$2" -- "$0" "${@:3}"
fi

zelks=$1 render=$2 bare=$3
for tool in strace Xvfb xdotool import convert compare identify; do
    command -v "$tool" >/dev/null || skip "$tool is not installed; the set-up script installs it"
done
strace -f -qq -e trace=none true 2>/dev/null || skip "strace cannot trace a process here"

work=$(mktemp -d)
server= program= tracer=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$tracer" ] && wait "$tracer" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
# The sanitizers' leak check cannot stop the threads of a process that is being traced.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# traced NAME COMMAND...: starts COMMAND in the background under strace, its trace in
# $work/NAME.trace; sets tracer (strace) and program (the command's own process id).
traced() {
    local name=$1
    shift
    rm -f "$work/$name.pid"
    strace -f -qq -s 64 -e trace=clone,clone3,prctl -o "$work/$name.trace" \
        sh -c 'echo $$ >"$0"; exec "$@"' "$work/$name.pid" "$@" 2>"$work/$name.stderr" &
    tracer=$!
    for _ in $(seq 100); do
        [ -s "$work/$name.pid" ] && break
        sleep 0.1
    done
    program=$(cat "$work/$name.pid" 2>/dev/null)
    [ -n "$program" ] || fail "$name did not start under strace: $(cat "$work/$name.stderr")"
}

# Ends the traced program and waits for its trace to be complete; a process it left behind (a
# session bus it started) is no longer followed after a few seconds.
finish() {
    kill "$program" 2>/dev/null
    for _ in $(seq 50); do
        kill -0 "$tracer" 2>/dev/null || break
        sleep 0.1
    done
    kill "$tracer" 2>/dev/null
    wait "$tracer" 2>/dev/null
    program= tracer=
}

# threads NAME all|own: how many threads the traced program created, all of them or less the
# workers of Qt's pool.
threads() {
    local created pooled=0
    created=$(grep -cE '^[0-9]+ +clone3?\(.*CLONE_THREAD' "$work/$1.trace")
    [ "$2" = own ] &&
        pooled=$(grep -cE '^[0-9]+ +prctl\(PR_SET_NAME, "Thread \(pooled\)"' "$work/$1.trace")
    echo $((created - pooled))
}

for size in "6000 361" "16384 16384"; do
    set -- $size
    traced render "$render" --width "$1" --height "$2" -o "$work/picture.png"
    wait "$tracer"
    tracer= program=
    [ -s "$work/picture.png" ] || fail "zelks-render drew no $1 x $2 picture: $(cat "$work/render.stderr")"
    created=$(threads render all)
    [ "$created" = 0 ] || fail "zelks-render started $created threads for a $1 x $2 picture"
    echo "zelks-render, $1 x $2: no thread"
done

"$render" --pixel-ratio 3 -o "$work/expected.png" || fail "zelks-render failed"
mkdir -p "$work/home"
start_xvfb "$work" 2400x2000x24
export DISPLAY=$display HOME=$work/home QT_SCALE_FACTOR=3

# Qt's own style, and the Windows style, whose panels are plain rectangles: there Qt's pool has
# nothing to do at the start, and every thread counts.
for style in default windows; do
    if [ "$style" = windows ]; then
        export QT_STYLE_OVERRIDE=windows
        counted=all
    else
        unset QT_STYLE_OVERRIDE
        counted=own
    fi

    traced bare "$bare"
    wait_for_window || fail "the bare window did not appear: $(cat "$work/bare.stderr")"
    # Its face is on the screen once the middle of its window is no longer the root's black.
    eval "$(xdotool getwindowgeometry --shell "$id")"
    for _ in $(seq 50); do
        import -window root "$work/bare.png" || fail "import failed"
        face=$(convert "$work/bare.png" -format "%[pixel:p{$((X + 4)),$((Y + HEIGHT / 2))}]" info:)
        [ "$face" != "srgb(0,0,0)" ] && [ "$face" != "black" ] && break
        sleep 0.2
    done
    finish
    allowed=$(threads bare $counted)

    traced zelks "$zelks"
    wait_for_window || fail "the window did not appear: $(cat "$work/zelks.stderr")"
    wait_for_plot "$work" "$id" "$work/expected.png" ||
        fail "$style style: at ratio 3 the start-up picture did not appear (${differing:-all} pixels differ)"
    finish
    created=$(threads zelks $counted)
    [ "$created" -le "$allowed" ] ||
        fail "$style style: at ratio 3 zelks started $created threads ($counted), a bare Qt window $allowed"
    echo "$style style: zelks at ratio 3 started $created threads ($counted), a bare Qt window $allowed"
done
