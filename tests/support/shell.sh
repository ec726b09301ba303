# What the test scripts share, sourced by them. The two endings: a failure says what and exits 1,
# a skip says why the machine cannot run the test and exits 77, which their CTest entries take as
# skipped (SKIP_RETURN_CODE). And an X server of the script's own, the program's window on it
# and its plot area.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
skip() {
    echo "SKIP: $*"
    exit 77
}

# no_account: true, with why in no_account_reason, where the user the test runs as has no entry in
# the user database: dbus-daemon starts no bus for such a user id (a real user has one).
no_account() {
    getent passwd "$(id -u)" >/dev/null && return 1
    no_account_reason="dbus-daemon starts no bus for user id $(id -u), which has no account"
    return 0
}

# start_xvfb FOLDER [SCREEN] [FIRST LAST]: starts Xvfb with one screen (1024x768x24 unless
# given) on a display number from FIRST to LAST (300 to 399 unless given) that no X server holds
# (free-displays), and waits until it is ready; sets server (its process id) and display (":N").
# A server that cannot start on a number is retried on the next. Skips where none can start.
start_xvfb() {
    local n
    for n in $("$(dirname "${BASH_SOURCE[0]}")/free-displays" "${3:-300}" "${4:-399}"); do
        rm -f "$1/display"
        Xvfb ":$n" -displayfd 3 -screen 0 "${2:-1024x768x24}" -nolisten tcp \
            3>"$1/display" 2>/dev/null &
        server=$!
        for _ in $(seq 200); do
            [ -s "$1/display" ] && break
            kill -0 "$server" 2>/dev/null || break
            sleep 0.1
        done
        if [ -s "$1/display" ]; then
            display=":$n"
            return 0
        fi
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        server=
    done
    skip "Xvfb cannot start here"
}

# wait_for_window: waits (about a minute at most, for the sanitizer build on a loaded machine)
# until the process $program shows a window on $DISPLAY and sets id to it (empty when none came);
# gives up early when the program has ended.
wait_for_window() {
    id=
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -1)
        [ -n "$id" ] && return 0
        kill -0 "$program" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

# wait_for_plot FOLDER WINDOW EXPECTED: waits (about 10 s at most) until the plot area of the
# window WINDOW on $DISPLAY is the picture EXPECTED (a PNG) pixel for pixel. The plot area starts
# at the client's left edge, below the menu bar: the first row of its black background in a
# column left of the vertical axis. Sets plot_at to its place on the screen (+X+Y) and differing
# to how many of its pixels differ (0 once shown; empty while no plot area was found).
wait_for_plot() {
    local folder=$1 window=$2 expected=$3 size menu X Y
    size=$(identify -format '%wx%h' "$expected")
    # The client's place on the screen as xwininfo gives it: under a window manager that frames
    # the window, xdotool getwindowgeometry adds the frame's offset twice.
    eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "X=" $NF } /Absolute upper-left Y/ { print "Y=" $NF }')"
    differing= plot_at=
    for _ in $(seq 50); do
        import -window root "$folder/shot.png" || fail "import failed"
        menu=$(convert "$folder/shot.png" -crop "1x120+$((X + 4))+$Y" +repage txt:- |
            awk -F'[,:]' 'NR > 1 && /#000000/ { print $2; exit }')
        if [ -n "$menu" ]; then
            plot_at=+$X+$((Y + menu))
            convert "$folder/shot.png" -crop "$size$plot_at" +repage "$folder/shown.png"
            differing=$(compare -metric AE "$folder/shown.png" "$expected" null: 2>&1)
            [ "$differing" = 0 ] && return 0
        fi
        sleep 0.2
    done
    return 1
}

# wait_for_end PID [TENTHS]: waits (20 s unless told, in steps of 0.2 s) for the process PID, a
# child of the script, to end; sets status to its exit code, or empty if it did not end.
wait_for_end() {
    local _
    status=
    for _ in $(seq "${2:-100}"); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            status=$?
            return 0
        fi
        sleep 0.2
    done
}

# close_by_title_button WINDOW PID: clicks the close button at the right of the title bar that
# the window manager (openbox) puts above the client window WINDOW, then waits for the process PID
# to end (wait_for_end sets status).
close_by_title_button() {
    local frame frame_x frame_y frame_w client_y
    frame=$(xwininfo -tree -id "$1" | awk '/Parent window id/ { print $4 }')
    eval "$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } END { print "frame_x=" x, "frame_y=" y, "frame_w=" w }')"
    client_y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ { print $NF }')
    xdotool mousemove $((frame_x + frame_w - 10)) $((frame_y + (client_y - frame_y) / 2)) click 1
    wait_for_end "$2" 150
}
