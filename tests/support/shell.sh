# What the test scripts share, sourced by them. The two endings: a failure says what and exits 1,
# a skip says why the machine cannot run the test and exits 77, which their CTest entries take as
# skipped (SKIP_RETURN_CODE). And an X server of the script's own.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
skip() {
    echo "SKIP: $*"
    exit 77
}

# start_xvfb FOLDER [SCREEN]: starts Xvfb with one screen (1024x768x24 unless given) and waits
# until it is ready; sets server (its process id) and display (":N"). -displayfd lets the server
# pick a free display number and report it once it listens, so scripts running at once never
# collide. Skips where no server can start.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${2:-1024x768x24}" -nolisten tcp 3>"$1/display" 2>/dev/null &
    server=$!
    for _ in $(seq 200); do
        [ -s "$1/display" ] && break
        sleep 0.1
    done
    [ -s "$1/display" ] || skip "Xvfb cannot start here"
    display=":$(cat "$1/display")"
}
