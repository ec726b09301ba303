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

# wait_for_window: waits (about 30 s at most) until the process $program shows a window on
# $DISPLAY and sets id to it (empty when none came); gives up early when the program has ended.
wait_for_window() {
    id=
    for _ in $(seq 150); do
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
    eval "$(xdotool getwindowgeometry --shell "$window")"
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
