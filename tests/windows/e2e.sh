#!/usr/bin/env bash
# zelks.exe under Wine as a user meets it: in an Xvfb of the test's own with openbox, in a Wine
# prefix of the test's own, driven with xdotool and looked at through screenshots. The start-up
# plot area is the Linux zelks-render's picture pixel for pixel; NumP1's up arrow leaves 4 and the
# picture as they are (five periods do not fit); a value typed into Amplitud1 redraws as
# zelks-render draws it; the hints show in the status bar; the system's colour dialog opens and OK
# gives the swatch its colour; the about view comes from the menu and OK takes it away; a click on
# the link makes Wine's shell ask the host's xdg-open once for the address; the close button ends
# the program with exit code 0; and the Wine prefix's registry of the user holds nothing new.
# --version and --help answer on standard output and in a message box, the help's options lined up
# in two columns (columns.py reads the box's picture); a platform that cannot start says so
# in Russian in one line and one box and ends with exit code 1. The size limits hold against drags
# of the frame's edges, under openbox (Wine's managed mode) and in Wine's virtual desktop, where
# Windows itself reports the outer frame at 197, 121 (GetWindowRect, read by WINDOWRECT.EXE, the
# test's own helper). A traced start opens or looks for no file but the program, what Windows
# loads and the places of Qt's the README names.
#
#   e2e.sh ZELKS.EXE ZELKS-RENDER ADDRESS WINDOWRECT.EXE    exit 0 passed, 1 failed, 77 skipped
set -uo pipefail
source "$(dirname "$0")/../support/shell.sh"

zelks=$1 render=$2 address=$3 windowrect=$4
for tool in wine wineboot wineserver Xvfb openbox xdotool xwininfo import convert compare python3; do
    command -v "$tool" >/dev/null || skip "$tool is not installed; scripts/dev.sh installs it"
done

work=$(mktemp -d)
server= wm= program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Wine's menu entries and openbox's log go to a home of the test's own.
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
mkdir -p "$HOME"
start_xvfb "$work" 1024x768x24
export DISPLAY=$display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
# Wine asks for nothing (no Mono, no Gecko) and says nothing; it runs as a Russian Windows does,
# in a Russian locale (made with localedef where the machine has none).
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$work/locale"
if localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >/dev/null 2>&1 ||
    [ -f "$work/locale/ru_RU.UTF-8/LC_CTYPE" ]; then
    export LOCPATH=$work/locale LANG=ru_RU.UTF-8
    unset LC_ALL LANGUAGE
fi
# The recorder of what Wine's shell hands to the desktop.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$work/opened" >"$work/bin/xdg-open"
chmod 755 "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

wineboot --init >/dev/null 2>&1 || fail "wineboot could not make the Wine prefix"
# Windows has Arial and Times New Roman, the fonts the layout was measured in; Wine has neither,
# so the metric-compatible Liberation fonts stand in for them, as they would be installed there.
cat >"$work/fonts.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
REG
wine regedit /S "$work/fonts.reg" >/dev/null 2>&1
wineserver --wait
# The registry without its time stamps (each key's and the file's), as it stands before the run.
registry() {
    sed -e 's/^\(\[.*\]\) [0-9]*$/\1/' -e '/^#time=/d' "$WINEPREFIX/user.reg"
}
registry >"$work/registry.before"

openbox >/dev/null 2>&1 &
wm=$!

# The window titled "Зелки" (the main window, or a message box of the program's), or the one whose
# title matches the pattern given, waited for while the program runs; nothing if none came.
titled_window() { # [title-pattern]
    local id=
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "${1:-^Зелки$}" 2>/dev/null | head -1)
        [ -n "$id" ] && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.2
    done
    echo "$id"
}

# zelks.exe with arguments that end in a message box of the program's ("Зелки"): waits for the
# box, takes its picture ($work/NAME.png, the box's client area), closes it with Enter and sets
# status to the exit code; standard output and error go to $work/NAME.out and $work/NAME.err.
run_to_box() { # name arguments...
    local name=$1 box
    shift
    wine "$zelks" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    program=$!
    box=$(titled_window)
    [ -n "$box" ] || fail "$* showed no message box of the program's: $(cat "$work/$name.err")"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell --prefix box_ "$box")"
    import -window root "$work/shot.png" || fail "import failed"
    convert "$work/shot.png" -crop "${box_WIDTH}x$box_HEIGHT+$box_X+$box_Y" +repage "$work/$name.png"
    xdotool windowactivate --sync "$box" key Return 2>/dev/null
    wait "$program"
    status=$?
    program=
}

# --version: the line on standard output, and a message box.
run_to_box version --version
[ "$status" = 0 ] || fail "--version ended with exit code $status"
tr -d "\r" <"$work/version.out" | grep -qx "Зелки [0-9.]*" || fail "--version printed: $(cat "$work/version.out")"

# --help: the text on standard output, and in the box the options' meanings in one column, as a
# table lines them up in any font: the box's text right of its icon and above its button.
run_to_box help --help
[ "$status" = 0 ] || fail "--help ended with exit code $status"
tr -d "\r" <"$work/help.out" | grep -q "^Запуск: zelks.exe " || fail "--help printed: $(head -c 300 "$work/help.out")"
convert "$work/help.png" -crop "$((box_WIDTH - 70))x$((box_HEIGHT - 60))+60+0" +repage \
    -colorspace gray -compress none pgm:- | python3 "$(dirname "$0")/columns.py" 5 12 ||
    fail "the --help box does not line its columns up"
echo "--help: the text, and a box whose options line up in two columns"

# A platform that cannot start: the one Russian line on standard error and in the system's box
# (Qt's own would be an English box, then exit code 2), and exit code 1.
run_to_box platform -platform nonexistent
[ "$status" = 1 ] || fail "-platform nonexistent ended with exit code $status"
expected="zelks: не найден модуль Qt для платформы «nonexistent» (QT_QPA_PLATFORM не задан, в командной строке -platform nonexistent), окно показать негде"
[ "$(tr -d "\r" <"$work/platform.err")" = "$expected" ] ||
    fail "-platform nonexistent printed: $(cat "$work/platform.err")"
echo "a platform that cannot start: one Russian line and box, exit code 1"

"$render" -o "$work/expected.png" || fail "zelks-render failed"
"$render" --amplitude1 20 -o "$work/amplitude.png" || fail "zelks-render failed"
"$render" --amplitude1 20 --color1 000000 -o "$work/black.png" || fail "zelks-render failed"
size=$(identify -format '%wx%h' "$work/expected.png")

wine "$zelks" >"$work/stdout" 2>"$work/stderr" &
program=$!
window=$(titled_window)
[ -n "$window" ] || fail "the window did not appear: $(cat "$work/stderr")"
# The client area (the menu bar, the views, the status bar: 382 pixels below the menu bar).
geometry() {
    xwininfo -id "$1" | awk -v name="$2" '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print name "_x=" x, name "_y=" y, name "_w=" w, name "_h=" h }'
}
for _ in $(seq 50); do
    eval "$(geometry "$window" client)"
    [ "$client_h" -gt 382 ] && break
    sleep 0.2
done
menu=$((client_h - 382))
[ "$menu" -gt 10 ] && [ "$menu" -lt 40 ] || fail "the client area is ${client_w}x$client_h"

shot() {
    import -window root "$work/shot.png" || fail "import failed"
}
# The plot area, which starts at the client's left edge below the menu bar.
plot_area() {
    convert "$work/shot.png" -crop "$size+$client_x+$((client_y + menu))" +repage "$work/$1.png"
}
differing() { # picture reference
    compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1
}
# Waits until the plot area shows the reference picture; the pixels that differ otherwise.
plot_shows() { # reference
    local count=
    for _ in $(seq 50); do
        shot
        plot_area shown
        count=$(differing shown "$1")
        [ "$count" = 0 ] && return 0
        sleep 0.2
    done
    echo "${count:-all}"
    return 1
}
# A click at a point of the client area below the menu bar.
click() {
    xdotool mousemove $((client_x + $1)) $((client_y + menu + $2)) click 1
    sleep 0.4
}
region() { # name x y width height, below the menu bar
    convert "$work/shot.png" -crop "$4x$5+$((client_x + $2))+$((client_y + menu + $3))" +repage "$work/$1.png"
}
# Whether the status bar (at 362 below the menu bar) shows any text: a pixel of another colour
# than its face.
status_bar_has_text() {
    shot
    region status 4 364 300 14
    [ "$(convert "$work/status.png" -format '%k' info:)" -gt 1 ]
}
wait_for_status_text() { # yes|no
    for _ in $(seq 25); do
        if status_bar_has_text; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
        sleep 0.2
    done
    return 1
}

# The start-up picture.
count=$(plot_shows expected) || fail "the start-up plot area ($size) differs from zelks-render's in $count pixels"
echo "the start-up plot area is zelks-render's picture"

# The hints: NumP1's in the status bar, none over the plot area.
xdotool mousemove $((client_x + 365 + 3 + 14)) $((client_y + menu + 19 + 11))
wait_for_status_text yes || fail "pointing at NumP1 shows no hint in the status bar"
xdotool mousemove $((client_x + 180)) $((client_y + menu + 180))
wait_for_status_text no || fail "the status bar keeps a hint over the plot area"
echo "the hints show in the status bar"

# NumP1 at 3, 19 in GrBox1 at 365, 0: its up arrow. Five periods do not fit the width: it stays 4.
click $((365 + 3 + 12)) $((93 + 43 + 11)) # Amplitud2, so that no caret blinks in NumP1
shot
region numbefore $((365 + 3)) 19 41 22
click $((365 + 3 + 33)) $((19 + 6))
sleep 0.5
click $((365 + 3 + 12)) $((93 + 43 + 11))
shot
region numafter $((365 + 3)) 19 41 22
[ "$(differing numafter numbefore)" = 0 ] || fail "NumP1's up arrow changed the box"
count=$(plot_shows expected) || fail "NumP1's up arrow changed the picture in $count pixels"
echo "NumP1's up arrow leaves 4 and the picture"

# Amplitud1, below NumP1: 20 typed.
click $((365 + 3 + 12)) $((43 + 11))
xdotool key ctrl+a type 20
count=$(plot_shows amplitude) || fail "Amplitud1 = 20 differs from zelks-render --amplitude1 20 in $count pixels"
echo "a typed amplitude redraws as on Linux"

# Color3, the upper curve's swatch at 5, 66 in GrBox1: the system's dialog opens on black, and OK
# (Enter) gives the swatch black.
click $((365 + 5 + 30)) $((66 + 8))
dialog=
for _ in $(seq 50); do
    dialog=$(xdotool search --onlyvisible --name . 2>/dev/null | while read -r id; do
        [ "$id" != "$window" ] && [ "$(xdotool getwindowname "$id")" != "Default IME" ] && echo "$id"
    done | head -1)
    [ -n "$dialog" ] && break
    sleep 0.2
done
[ -n "$dialog" ] || fail "the colour dialog did not open"
sleep 0.5
xdotool windowactivate --sync "$dialog" key Return 2>/dev/null
count=$(plot_shows black) || fail "after OK in the colour dialog the picture differs in $count pixels"
echo "the colour dialog opens and OK gives the upper curve its colour"

# "О программе" beside "Файл"; the link Link_wuk at 176, 296; OK at 176, 336.
click 92 $((-menu / 2))
shot
plot_area shown
[ "$(differing shown black)" != 0 ] || fail "the about view did not replace the plot"
click $((176 + 20)) $((296 + 9))
for _ in $(seq 100); do
    [ -s "$work/opened" ] && break
    sleep 0.2
done
sleep 1
[ "$(cat "$work/opened" 2>/dev/null)" = "$address" ] ||
    fail "the link asked xdg-open for: $(cat "$work/opened" 2>/dev/null || echo nothing)"
echo "the link asks the desktop once for $address"
click $((176 + 72)) $((336 + 12))
count=$(plot_shows black) || fail "OK did not bring the plot back ($count pixels differ)"
echo "the about view comes from the menu and OK takes it away"

# A drag: a press at the first point, ten steps to the second, a release.
drag() { # x1 y1 x2 y2
    xdotool mousemove "$1" "$2" sleep 0.3 mousedown 1
    for i in $(seq 10); do
        xdotool mousemove $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10)) sleep 0.05
    done
    xdotool mouseup 1
}
# The window as Windows reports it, through the helper run by the command given (wine, or wine
# explorer in a virtual desktop): sets outer_x, outer_y, outer_w, outer_h (GetWindowRect) and
# inner_w, inner_h (GetClientRect: the menu bar and the area below it). Fails when not found (wine
# explorer's exit code is not the helper's: the line is looked at).
windows_view() { # command...
    local line
    line=$("$@" "$windowrect" Зелки 2>/dev/null | tr -d '\r') && [ -n "$line" ] || return 1
    read -r _ outer_x outer_y outer_w outer_h _ inner_w inner_h <<<"$line" || return 1
    outer_w=$((outer_w - outer_x)) outer_h=$((outer_h - outer_y))
}
# Waits until the window, as Windows and X report it, is outer_w × outer_h: sets the view.
view_settles() { # command...
    local previous=
    for _ in $(seq 25); do
        windows_view "$@" || return 1
        eval "$(geometry "$window" client)"
        [ "$previous" = "$outer_w $outer_h $client_w $client_h" ] && return 0
        previous="$outer_w $outer_h $client_w $client_h"
        sleep 0.4
    done
}

# The size limits under Wine's managed mode, where openbox sizes the X window and Wine gives it no
# limits: the right edge of openbox's frame dragged out by 110 pixels, then in to x = 100, left of
# the window; the left edge in by 300; the bottom edge down by 150 and up by 100. The window is 490
# wide again, as Windows counts its outer width and as X shows its client area (482), and no drag
# changed its height.
windows_view wine || fail "the helper found no window Зелки"
height=$outer_h
frame=$(xwininfo -tree -id "$window" | awk '/Parent window id/ { print $4 }')
eval "$(geometry "$frame" frame)"
drag $((frame_x + frame_w - 1)) $((frame_y + frame_h / 2)) $((frame_x + frame_w + 109)) $((frame_y + frame_h / 2))
view_settles wine
[ "$outer_w" -gt 550 ] && [ "$client_w" = $((outer_w - 8)) ] ||
    fail "dragging the right edge out left the window ${outer_w}x$outer_h, its client area ${client_w}x$client_h"
eval "$(geometry "$frame" frame)"
drag $((frame_x + frame_w - 1)) $((frame_y + frame_h / 2)) 100 $((frame_y + frame_h / 2))
view_settles wine
[ "$outer_w" = 490 ] && [ "$client_w" = 482 ] ||
    fail "a drag in past the minimum width left the window ${outer_w}x$outer_h, its client area ${client_w}x$client_h"
echo "under openbox a narrowing drag stops at 490"
# The left edge dragged in by 300: the window stays 490 wide with its right edge where it was, as
# Windows' own sizing loop keeps it.
right=$((outer_x + outer_w))
eval "$(geometry "$frame" frame)"
drag "$frame_x" $((frame_y + frame_h / 2)) $((frame_x + 300)) $((frame_y + frame_h / 2))
view_settles wine
[ "$outer_w" = 490 ] && [ "$client_w" = 482 ] && [ $((outer_x + outer_w)) = "$right" ] ||
    fail "a drag of the left edge in left the window at $outer_x, ${outer_w}x$outer_h (its right edge was at $right)"
echo "under openbox a drag of the left edge stops at 490, the right edge kept"
for step in 150 -100; do
    eval "$(geometry "$frame" frame)"
    drag $((frame_x + frame_w / 2)) $((frame_y + frame_h - 1)) $((frame_x + frame_w / 2)) $((frame_y + frame_h - 1 + step))
    view_settles wine
    [ "$outer_h" = "$height" ] && [ "$client_h" = $((382 + menu)) ] ||
        fail "a drag of the bottom edge by $step left the window ${outer_w}x$outer_h, its client area ${client_w}x$client_h"
done
echo "under openbox no drag of the bottom edge changes the height"

# The close button, at the right of openbox's title bar above the client area.
close_by_title_button "$window" "$program"
program=
[ "$status" = 0 ] || fail "the close button ended the program with ${status:-no exit}"
echo "the close button ends the program with exit code 0"

wineserver --wait
registry >"$work/registry.after"
diff "$work/registry.before" "$work/registry.after" >"$work/registry.diff" ||
    fail "the program wrote to the registry: $(head -c 2000 "$work/registry.diff")"
echo "nothing written to the registry"

# In Wine's virtual desktop, where Wine draws Windows' own frames and runs their sizing loop: the
# outer frame opens at 197, 121 with its client area 482 wide and 382 high below the menu bar; a
# drag of the right edge out by 110 widens it, one in to the desktop's left stops at 490; the
# bottom edge dragged down by 150 and up by 100 leaves the height.
desktop=zelks-e2e
wine explorer /desktop=$desktop,1200x900 "$zelks" >/dev/null 2>&1 &
program=$!
# The helper runs in the same desktop once it is there: a second explorer started before it would
# make the desktop itself and stay with it.
screen=$(titled_window "^$desktop - ")
[ -n "$screen" ] || fail "the virtual desktop's window did not appear"
in_desktop=(wine explorer /desktop=$desktop)
outer_x=
for _ in $(seq 25); do
    windows_view "${in_desktop[@]}" && [ "$outer_x,$outer_y" = 197,121 ] && break
    sleep 0.4
done
[ -n "$outer_x" ] || fail "no window Зелки in the virtual desktop"
[ "$outer_x,$outer_y" = 197,121 ] || fail "in the virtual desktop the frame opens at $outer_x, $outer_y"
[ "$inner_w" = 482 ] && [ "$inner_h" = $((382 + menu)) ] && [ "$outer_w" = 490 ] ||
    fail "in the virtual desktop the window is ${outer_w}x$outer_h, its client area ${inner_w}x$inner_h"
echo "in the virtual desktop the frame opens at 197, 121, 482 x 382 below the menu bar"
eval "$(geometry "$screen" desktop)"
# A drag by points of the desktop.
desktop_drag() { # x1 y1 x2 y2
    drag $((desktop_x + $1)) $((desktop_y + $2)) $((desktop_x + $3)) $((desktop_y + $4))
}
desktop_settles() {
    local previous=
    for _ in $(seq 25); do
        windows_view "${in_desktop[@]}" || return 1
        [ "$previous" = "$outer_w $outer_h" ] && return 0
        previous="$outer_w $outer_h"
        sleep 0.2
    done
}
height=$outer_h
right=$((outer_x + outer_w - 2)) middle=$((outer_y + outer_h / 2))
desktop_drag $right $middle $((right + 110)) $middle
desktop_settles
[ "$outer_w" -gt 550 ] || fail "in the virtual desktop a drag of the right edge out left it ${outer_w} wide"
right=$((outer_x + outer_w - 2))
desktop_drag $right $middle 20 $middle
desktop_settles
[ "$outer_w" = 490 ] && [ "$inner_w" = 482 ] ||
    fail "in the virtual desktop a drag in past the minimum left it ${outer_w}x$outer_h"
echo "in the virtual desktop a narrowing drag stops at 490"
for step in 150 -100; do
    bottom=$((outer_y + outer_h - 2))
    desktop_drag $((outer_x + outer_w / 2)) $bottom $((outer_x + outer_w / 2)) $((bottom + step))
    desktop_settles
    [ "$outer_h" = "$height" ] && [ "$inner_h" = $((382 + menu)) ] ||
        fail "in the virtual desktop a drag of the bottom edge by $step left it ${outer_w}x$outer_h"
done
echo "in the virtual desktop no drag of the bottom edge changes the height"
wineserver -k
wait "$program" 2>/dev/null
program=

# The files a start opens or looks for (NtCreateFile, NtQuery*AttributesFile), traced by Wine on a
# run until the window is shown, in the program's process alone. Named, so none other may come:
# the program and its manifest; what Windows loads and how: the system's DLLs (looked for in the
# program's folder first, as Windows does), fonts, theme and system.ini under C:\windows, the
# current folder; Wine's own fonts; and the four places where Qt 6.4 looks for its logging rules
# without a way to stop it (README, "Windows").
wine_path() { winepath -w "$1" 2>/dev/null | tr -d '\r' | tr '[:upper:]' '[:lower:]'; }
folder=$(wine_path "$(dirname "$zelks")") here=$(wine_path "$PWD")
WINEDEBUG=+pid,+file wine "$zelks" >/dev/null 2>"$work/files.trace" &
program=$!
window=$(titled_window)
[ -n "$window" ] || fail "the traced start showed no window"
sleep 1
wineserver -k
wait "$program" 2>/dev/null
program=
process=$(sed -n 's/^\([0-9a-f]*\):[0-9a-f]*:trace:file:find_drive_rootA ".*zelks\.exe".*/\1/p' "$work/files.trace" | head -1)
[ -n "$process" ] || fail "Wine's trace holds no start of zelks.exe"
grep -a "^$process:" "$work/files.trace" |
    sed -n -e 's/.*:file:NtCreateFile .*name=L"\([^"]*\)".*/\1/p' \
        -e 's/.*:file:NtQuery[A-Za-z]*AttributesFile L"\([^"]*\)".*/\1/p' |
    sed -e 's/\\\\/\\/g' -e 's/^\\??\\//' | tr '[:upper:]' '[:lower:]' | sort -u >"$work/files"
grep -qxF 'c:\windows\system32\user32.dll' "$work/files" || fail "the trace names no file: $(head -c 500 "$work/files")"
unnamed=$(while IFS= read -r file; do
    case $file in
    "$folder\zelks.exe" | "$folder\zelks.exe.manifest" | "$folder"\\*.dll | "$folder"\\*.drv) ;;
    'c:\windows\'* | "$here" | "$here\\") ;;
    'z:\usr\share\wine\'* | 'z:\usr\share\fonts\'*) ;;
    'c:\users\'*'\appdata\local\qtproject\qtlogging.ini' | 'c:\programdata\qtproject\qtlogging.ini') ;;
    "$folder\qtproject\qtlogging.ini" | "$folder\data\qtproject\qtlogging.ini") ;;
    *) echo "$file" ;;
    esac
done <"$work/files")
[ -z "$unnamed" ] || fail "the start opened or looked for files not named: $unnamed"
echo "a start opens or looks for no file but the program, what Windows loads and Qt's named places"
