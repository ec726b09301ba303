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
# until it is ready; sets server (its process id) and display (":N"). Xvfb's own choice of a free
# number (-displayfd) looks at the lock files in /tmp only, but X servers of other file systems
# views (another /tmp) can hold the same number's abstract socket, which clients try first; so
# the number is one that no lock file, socket file or abstract socket uses, and a server that
# cannot start on it is retried on the next. Skips where no server can start.
start_xvfb() {
    local n
    for n in $(seq 300 399); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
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
