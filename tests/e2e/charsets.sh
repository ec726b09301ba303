#!/usr/bin/env bash
# Both programs' lines in a locale whose charset is not UTF-8: --help, --version and the lines of
# standard error (no display, an unknown option, a folder that is not there, a signal) must read
# as Russian once decoded from the locale's charset, word for word what they say under C.UTF-8.
#
#   charsets.sh ZELKS ZELKS_RENDER LOCALE     LOCALE such as ru_RU.KOI8-R or ru_RU.CP1251
#
# The locale is made with localedef in a temporary folder of the test's own (LOCPATH). Exits 77
# (skipped) where it cannot be made.
set -euo pipefail

zelks=$(readlink -f "$1") render=$(readlink -f "$2") locale=$3
. "$(dirname "$0")/../support/shell.sh"
charset=${locale#*.}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v localedef >/dev/null || skip "no localedef to make $locale"
mkdir "$work/locale"
localedef -i "${locale%%.*}" -f "$charset" "$work/locale/$locale" 2>"$work/localedef.log" ||
    [ -f "$work/locale/$locale/LC_CTYPE" ] || skip "$locale cannot be made: $(cat "$work/localedef.log")"
export LOCPATH=$work/locale
[ "$(LC_ALL=$locale locale charmap)" = "$charset" ] || fail "$locale does not name $charset"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LANGUAGE
# Under the leak checker, its list of the suppressions used is no word of the program's.
[ -z "${LSAN_OPTIONS:-}" ] || export LSAN_OPTIONS=$LSAN_OPTIONS:print_suppressions=0

# What a command prints on standard output (out) or standard error (err) under LC_ALL=$1.
said() { # locale out|err command...
    local under=$1 stream=$2
    shift 2
    if [ "$stream" = out ]; then
        (cd "$work" && LC_ALL=$under "$@" 2>/dev/null) || true
    else
        (cd "$work" && LC_ALL=$under "$@" 2>&1 >/dev/null) || true
    fi
}

# openat's number on this machine (257 on x86-64, 56 on arm64), as its C library's headers give it.
openat=$(printf '#include <sys/syscall.h>\nSYS_openat\n' | cc -E -P - | tail -n 1)
[[ "$openat" =~ ^[0-9]+$ ]] || fail "no number of openat from <sys/syscall.h>: $openat"

# The line zelks-render prints when SIGTERM ends it while it waits to open a FIFO that no reader
# ever opens.
signalled() { # locale
    rm -f "$work/fifo.png"
    mkfifo "$work/fifo.png"
    (cd "$work" && LC_ALL=$1 exec "$render" -o fifo.png 2>"$work/signalled") &
    local pid=$!
    # Blocked in openat once it is the tool that runs.
    for _ in $(seq 600); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$render")" ] &&
            [ "$(cut -d' ' -f1 "/proc/$pid/syscall" 2>/dev/null)" = "$openat" ] && break
        sleep 0.1
    done
    kill -TERM $pid
    wait $pid || true
    cat "$work/signalled"
}

# The Cyrillic words of a text, one a line, in order.
words() {
    python3 -c 'import re, sys; print("\n".join(re.findall("[А-Яа-яЁё]+", sys.stdin.read())))'
}

check() { # name, then the command's output under C.UTF-8 and under the locale, in files
    local name=$1 utf8=$2 local=$3
    [ -s "$utf8" ] || fail "$name: nothing said under C.UTF-8"
    [ -n "$(words <"$utf8")" ] || fail "$name: no Russian under C.UTF-8: $(cat "$utf8")"
    cmp -s "$utf8" "$local" && fail "$name: printed in UTF-8 under $locale"
    iconv -f "$charset" -t UTF-8 <"$local" >"$local.decoded" ||
        fail "$name: not $charset under $locale"
    diff <(words <"$utf8") <(words <"$local.decoded") >"$work/diff" ||
        fail "$name: reads otherwise once decoded from $charset: $(cat "$work/diff")"
    [ "$(wc -l <"$utf8")" = "$(wc -l <"$local.decoded")" ] || fail "$name: another number of lines"
}

cases=(
    "zelks --help|out|$zelks --help"
    "zelks --version|out|$zelks --version"
    "zelks without a display|err|$zelks"
    "zelks-render --help|out|$render --help"
    "zelks-render, an unknown option|err|$render --bogus"
    "zelks-render, a folder that is not there|err|$render -o missing/plot.png"
    "zelks-render, a rate FLAC cannot have|err|$render --rate 88201 -o sound.flac"
)
# zelks-render answers --version where it has one.
if LC_ALL=C.UTF-8 "$render" --version >/dev/null 2>&1; then
    cases+=("zelks-render --version|out|$render --version")
fi
n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name stream command <<<"$entry"
    n=$((n + 1))
    # shellcheck disable=SC2086 # the command's words
    said C.UTF-8 "$stream" $command >"$work/utf8-$n"
    # shellcheck disable=SC2086
    said "$locale" "$stream" $command >"$work/local-$n"
    check "$name" "$work/utf8-$n" "$work/local-$n"
done
signalled C.UTF-8 >"$work/utf8-signal"
signalled "$locale" >"$work/local-signal"
check "zelks-render ended by SIGTERM" "$work/utf8-signal" "$work/local-signal"
echo "every line reads right in $charset"
