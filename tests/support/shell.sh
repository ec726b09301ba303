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
