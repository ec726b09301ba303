#!/usr/bin/env bash
# The program in a real X server under one locale: the window appears and "Файл", "Выход" end it
# with exit code 0 and nothing on standard error. Libraries that read the locale (Xlib converts
# the window's title into the locale's character set) are exercised under each.
#
#   locales.sh ZELKS LOCALE       LOCALE as LC_ALL takes it: C, C.UTF-8, ru_RU.KOI8-R ...
#
# A locale that is not installed is made with localedef in a temporary folder (LOCPATH). Exits
# 77 (skipped) where Xvfb or xdotool is missing or the locale cannot be made.
set -euo pipefail

zelks=$1 locale=$2
. "$(dirname "$0")/../support/shell.sh"
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || skip "$tool is not installed; the set-up script installs it"
done

work=$(mktemp -d)
server=
program=
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [[ "$locale" == *_* ]]; then
    # ru_RU.KOI8-R: the ru_RU sources in the KOI8-R character set.
    name=${locale%%.*} charset=${locale#*.}
    command -v localedef >/dev/null || skip "no localedef to make $locale"
    mkdir "$work/locale"
    localedef -i "$name" -f "$charset" "$work/locale/$locale" 2>"$work/localedef.log" ||
        [ -f "$work/locale/$locale/LC_CTYPE" ] || skip "$locale cannot be made: $(cat "$work/localedef.log")"
    export LOCPATH=$work/locale
fi
said=$(LC_ALL=$locale locale charmap 2>&1 >/dev/null)
[ -z "$said" ] || fail "$locale is not usable: $said"

start_xvfb "$work"
export DISPLAY=$display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work

# Under the leak checker, its list of the suppressions used is no word of the program's.
[ -z "${LSAN_OPTIONS:-}" ] || export LSAN_OPTIONS=$LSAN_OPTIONS:print_suppressions=0
LC_ALL=$locale "$zelks" 2>"$work/said" &
program=$!
if ! wait_for_window; then
    kill -0 $program 2>/dev/null && fail "no window appeared: $(cat "$work/said")"
    fail "the program ended before its window appeared: $(cat "$work/said")"
fi
eval "$(xdotool getwindowgeometry --shell "$id")"
# The menu bar is what the window holds above the plot area (361), its gap (1) and the status
# bar (20); "Выход" is the only item of "Файл".
menu=$((HEIGHT - 382))
sleep 1
xdotool mousemove $((X + 15)) $((Y + menu / 2)) click 1
sleep 0.5
xdotool mousemove $((X + 25)) $((Y + menu + 12)) click 1
status=0
for _ in $(seq 150); do
    kill -0 $program 2>/dev/null || break
    sleep 0.2
done
kill -0 $program 2>/dev/null && fail "\"Выход\" did not end the program"
wait $program || status=$?
program=
[ $status -eq 0 ] || fail "exit code $status under $locale: $(cat "$work/said")"
[ ! -s "$work/said" ] || fail "the program said under $locale: $(cat "$work/said")"
echo "PASS: $locale"
