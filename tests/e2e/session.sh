#!/usr/bin/env bash
# The program leaves the machine as it found it, on a desktop without a session bus and with one:
# started in its own Xvfb, in a fresh home, without XDG_RUNTIME_DIR, it opens the colour dialog,
# the about view and the link, and ends from the menu. Afterwards no bus daemon was started for
# its display, nothing was written in the home or in TMPDIR (where Qt would make its fallback
# runtime folder), standard error is empty, and the desktop's opener (a stand-in xdg-open) got the
# environment the program was started with. With a session bus (dbus-run-session) the program
# uses it: its accessibility bridge connects to the accessibility bus named there.
#
#   session.sh ZELKS ADDRESS    exit 0 passed, 1 failed, 77 skipped
#   ADDRESS: the web address the program was built with
set -uo pipefail
. "$(dirname "$0")/../support/shell.sh"

zelks=$1
expected_address=$2
inside=${3:-}
for tool in Xvfb xdotool dbus-run-session dbus-send dbus-launch /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || skip "$tool is not installed; the set-up script installs it"
done

work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A failed check of a case: said, and the script goes on with the next check.
failed=0
failed_check() {
    echo "FAIL: $case_name: $*"
    failed=1
}

if [ "$inside" = --inside-session ]; then
    display=$4
else
    start_xvfb "$work"
fi

# Bus daemons and their launchers that belong to this display.
bus_processes() {
    local pid
    for pid in $(pgrep -x 'dbus-daemon|dbus-launch'); do
        # Another user's cannot be read, nor be the program's.
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "DISPLAY=$display" &&
            echo "$pid"
    done | sort
}

x() { DISPLAY=$display xdotool "$@"; }

# Waits until the program shows count windows; gives the first one's id.
wait_for_windows() {
    local count=$1 ids=
    for _ in $(seq 150); do
        ids=$(x search --onlyvisible --pid "$pid" 2>/dev/null)
        if [ -n "$ids" ] && [ "$(wc -l <<<"$ids")" -eq "$count" ]; then
            head -1 <<<"$ids"
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# A click at a point of the client area below the menu bar.
click() {
    x mousemove $((left + $1)) $((top + menu + $2)) click 1
    sleep 0.3
}

# One run of the window. Extra variables for the program follow the case's name.
run_case() {
    case_name=$1
    shift
    local dir=$work/$case_name
    mkdir -p "$dir/home" "$dir/tmp" "$dir/bin"
    printf '#!/bin/sh\n{ printf "%%s\\n" "$*"; printf "DBUS=%%s\\n" "${DBUS_SESSION_BUS_ADDRESS-unset}"; printf "TMPDIR=%%s\\n" "${TMPDIR-unset}"; } >"%s"\n' \
        "$dir/opened" >"$dir/bin/xdg-open"
    chmod 700 "$dir/bin/xdg-open"
    local before
    before=$(bus_processes)

    env -i PATH="$dir/bin:/usr/bin:/bin" HOME="$dir/home" TMPDIR="$dir/tmp" DISPLAY="$display" \
        LANG=C.UTF-8 "$@" "$zelks" 2>"$dir/stderr" &
    pid=$!
    local window
    if ! window=$(wait_for_windows 1); then
        failed_check "the window did not appear: $(cat "$dir/stderr")"
        kill "$pid" 2>/dev/null
        return
    fi
    eval "$(x getwindowgeometry --shell "$window" | sed -n 's/^\(X\|Y\|HEIGHT\)=/g_\1=/p')"
    left=$g_X top=$g_Y menu=$((g_HEIGHT - 382))
    sleep 1
    [ -n "${check_while_running:-}" ] && "$check_while_running"

    # Color5, the lower curve's swatch, in the group box at 365, 214: the dialog, cancelled.
    click $((365 + 3 + 8)) $((214 + 67 + 8))
    wait_for_windows 2 >/dev/null || failed_check "the colour dialog did not open"
    x key Escape
    wait_for_windows 1 >/dev/null || failed_check "the colour dialog did not close"
    # "О программе", the link, OK.
    click 92 $((-menu / 2))
    click $((176 + 20)) $((296 + 9))
    for _ in $(seq 50); do
        [ -s "$dir/opened" ] && [ "$(wc -l <"$dir/opened")" -eq 3 ] && break
        sleep 0.2
    done
    click $((176 + 72)) $((336 + 12))
    # "Файл", "Выход".
    click 15 $((-menu / 2))
    click 25 12
    local status=
    for _ in $(seq 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            break
        fi
        sleep 0.2
    done
    if [ -z "$status" ]; then
        failed_check "the program did not end"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    [ "$status" = 0 ] || failed_check "exit status $status"

    [ -s "$dir/stderr" ] && failed_check "standard error: $(cat "$dir/stderr")"
    local left_behind
    left_behind=$(find "$dir/home" "$dir/tmp" -mindepth 1)
    [ -n "$left_behind" ] && failed_check "written: $left_behind"
    local after
    after=$(bus_processes)
    [ "$before" = "$after" ] || failed_check "bus processes for $display before: [$before] after: [$after]"
    local expected_opened
    expected_opened=$(printf '%s\nDBUS=%s\nTMPDIR=%s' "$expected_address" "$expected_bus" "$dir/tmp")
    [ "$(cat "$dir/opened" 2>/dev/null)" = "$expected_opened" ] \
        || failed_check "the opener got: [$(cat "$dir/opened" 2>/dev/null)], expected [$expected_opened]"
    [ "$failed" = 0 ] && echo "PASS: $case_name"
    return 0
}

if [ "$inside" = --inside-session ]; then
    # Inside dbus-run-session: the accessibility bus launcher of the session, with a home and a
    # runtime folder of its own, for it writes its socket and settings there.
    mkdir -p "$work/a11y/home" "$work/a11y/runtime"
    chmod 700 "$work/a11y/runtime"
    HOME="$work/a11y/home" XDG_RUNTIME_DIR="$work/a11y/runtime" DISPLAY="$display" \
        /usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
    launcher=$!
    a11y=
    for _ in $(seq 100); do
        a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')
        [ -n "$a11y" ] && break
        sleep 0.1
    done
    [ -n "$a11y" ] || fail "the accessibility bus did not start"
    # The program's connections on the accessibility bus, by process id.
    connected_to_a11y() {
        local name
        for name in $(dbus-send --bus="$a11y" --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.ListNames | sed -n 's/^ *string "\(:[^"]*\)"$/\1/p'); do
            dbus-send --bus="$a11y" --print-reply --dest=org.freedesktop.DBus / \
                org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null \
                | grep -qw "uint32 $pid" && return 0
        done
        return 1
    }
    a11y_seen=no
    check_a11y() {
        for _ in $(seq 50); do
            connected_to_a11y && { a11y_seen=yes; return; }
            sleep 0.2
        done
    }
    check_while_running=check_a11y
    expected_bus=$DBUS_SESSION_BUS_ADDRESS
    # A screen reader asks the desktop to switch accessibility on; the variable does the same.
    run_case "with a session bus" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    [ "$a11y_seen" = yes ] || failed_check "the accessibility bridge did not connect"
    kill "$launcher" 2>/dev/null
    wait "$launcher" 2>/dev/null
    exit "$failed"
fi

expected_bus=unset
run_case "no session bus, no runtime folder"

# The same under a session bus of its own, in the same X server.
if no_account; then
    [ "$failed" = 0 ] || exit 1
    skip "with a session bus: $no_account_reason (the case without one passed)"
fi
DISPLAY=$display HOME="$work" dbus-run-session -- "$0" "$zelks" "$expected_address" \
    --inside-session "$display" 2>/dev/null || failed=1
exit "$failed"
