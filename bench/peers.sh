#!/usr/bin/env bash
# Side by side with a peer: zelks-render against gnuplot (pngcairo and svg terminals) drawing the
# same picture and against the floor of a process linked like it, the window's start against a
# bare Qt window, and the window's redraw at large widths and under a held key. Prints medians
# and ratios.
#
#   bench/peers.sh [BUILD_DIR]
#
# Without BUILD_DIR the release preset is configured and built first and build/release is used.
# The pictures: the start-up picture (361 x 361, 126 samples a curve) and the largest set within
# the input boxes' ranges (20 periods, detail 100: 12,567 samples a curve) at scale 50 on a
# 6320 x 361 area, wide enough for all of it. gnuplot draws the same axes, baselines, period
# markers and three curves, from the same formulas, sample count and size.
#
# The two programs of a pair are timed with hyperfine in alternating rounds (ROUNDS rounds of
# RUNS runs each, default 8 x 5), so that both see the machine in the same states; the medians
# are over all runs. Peak memory is the largest resident set (GNU time). The floor: zelks-floor,
# linked against libstdc++, libpng and zlib as zelks-render is (which loads libsndfile only for a
# sound), writes a small file the way the
# tool writes its picture and does nothing else. The tool's peak memory on the largest picture
# it takes, 16384 x 16384. The window: the time from the start of the program to the first map
# of its window under Xvfb, on the display PEERS_DISPLAY (default: the first free one from
# :101), in turns with the bare window, and the peak resident set of both up to that map. Then,
# on an Xvfb as wide as the widest window (32767 pixels, so that all of the picture is
# presented), at device pixel ratios 1 and 2: one redraw of the largest set at the outer widths
# 490, of screens 1920, 3840 and 7680 device pixels wide and of the widest window X allows by
# zelks-redraw, and a held arrow key at 25, 60 and 100 presses a second at the widest window by
# zelks-heldkey. The sound: the default 3-second sum against sox making the same
# two sines, and the tool's peak memory for a short and a long sound.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${ROUNDS:-8}
runs=${RUNS:-5}
if [ $# -ge 1 ]; then
    build=$1
else
    cmake --preset release >/dev/null
    cmake --build --preset release >/dev/null
    build=build/release
fi
build=$(cd "$build" && pwd)
render=$build/tools/zelks-render
zelks=$build/src/zelks
firstmap=$build/bench/firstmap
barewindow=$build/bench/barewindow
floor=$build/bench/zelks-floor
redraw=$build/bench/zelks-redraw
heldkey=$build/bench/zelks-heldkey
for program in "$render" "$zelks" "$firstmap" "$barewindow" "$floor" "$redraw" "$heldkey"; do
    [ -x "$program" ] || { echo "peers.sh: $program is not built" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# gnuplot's picture: W H periods1 scale detail png|svg output; the other inputs at their
# defaults (amplitudes 30 and 8, 8 periods below, phase 90 degrees), colours as at start.
cat >"$work/picture.gp" <<'GNUPLOT'
W = ARG1 + 0; H = ARG2 + 0; P1 = ARG3 + 0; SC = ARG4 + 0; D = ARG5 + 0
A1 = 30; P2 = 8; A2 = 8; s = 1 * 1.57
N = floor(P1 * 2 * pi * D) + 1
if (ARG6 eq "png") set terminal pngcairo size W,H background rgb "black" notransparent noenhanced; \
else set terminal svg size W,H background rgb "black" noenhanced
set output ARG7
set margins 0, 0, 0, 0
unset border; unset tics; unset key
set xrange [0:W]; set yrange [H:0]
set style arrow 1 nohead lc rgb "#808080" lw 2
set style arrow 2 nohead lc rgb "#808080" lw 1
set arrow from 15, H - 20 to W - 5, H - 20 as 1
set arrow from 20, H - 15 to 20, 5 as 1
set arrow from 15, 60 to W - 5, 60 as 2
set arrow from 15, 150 to W - 5, 150 as 2
set arrow from 15, 270 to W - 5, 270 as 2
do for [k = 0:P1] { x = 20 + int(SC * 6.28 * k); set arrow from x, H - 15 to x, 5 as 2 }
set samples N
xs(i) = 20 + int(SC * i) / int(D)
u(i) = A1 * sin(i / D)
m(i) = A2 * sin(P2 * i / D / P1 + s)
plot sample [i = 0:N - 1] '+' using (xs($1)):(60 + int(u($1))) with lines lc rgb "#00ff00" lw 1, \
    [i = 0:N - 1] '+' using (xs($1)):(150 + int(m($1))) with lines lc rgb "#0000ff" lw 1, \
    [i = 0:N - 1] '+' using (xs($1)):(270 + int(u($1) + m($1))) with lines lc rgb "#ff0000" lw 1
GNUPLOT

# median_ms JSON... : the median of every run's time in the hyperfine exports, per command.
medians() {
    python3 - "$@" <<'PYTHON'
import json, statistics, sys
times = {}
for path in sys.argv[1:]:
    for result in json.load(open(path))["results"]:
        times.setdefault(result["command"], []).extend(result["times"])
for command, values in times.items():
    print(f"{statistics.median(values) * 1000:.2f}")
PYTHON
}

peak_kb() { # command...
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# alternate NAME COMMAND1 COMMAND2: times both in alternating rounds and sets first_ms and
# second_ms to their medians.
alternate() {
    local name=$1 one=$2 two=$3
    local exports=()
    for round in $(seq "$rounds"); do
        local first=$one second=$two
        # Which of the two goes first alternates from round to round.
        if [ $((round % 2)) -eq 0 ]; then first=$two second=$one; fi
        hyperfine -N --style none -w 1 -r "$runs" --export-json "$work/$name.$round.json" \
            "$first" "$second" >/dev/null 2>&1
        exports+=("$work/$name.$round.json")
    done
    # The first export ran COMMAND1 first.
    { read -r first_ms; read -r second_ms; } < <(medians "${exports[@]}")
}

# compare NAME FORMAT ZELKS_ARGS GNUPLOT_ARGS
compare() {
    local name=$1 format=$2 zargs=$3 gargs=$4
    local zout=$work/zelks.$format gout=$work/gnuplot.$format
    local zcmd="$render $zargs -o $zout"
    local gcmd="gnuplot -c $work/picture.gp $gargs $format $gout"
    alternate "$name.$format" "$zcmd" "$gcmd"
    local z=$first_ms g=$second_ms
    local zsize gsize zpeak gpeak
    zsize=$(stat -c %s "$zout")
    gsize=$(stat -c %s "$gout")
    zpeak=$(peak_kb $zcmd)
    gpeak=$(peak_kb $gcmd)
    printf '%-9s %-3s  time %8.2f ms / %8.2f ms = %s   size %8d / %8d = %s   peak %6d KB / %6d KB\n' \
        "$name" "$format" "$z" "$g" "$(ratio "$z" "$g")" "$zsize" "$gsize" \
        "$(ratio "$zsize" "$gsize")" "$zpeak" "$gpeak"
}

echo "zelks-render / gnuplot $(gnuplot --version | cut -d' ' -f2-), medians of $((rounds * runs)) runs each"
startup_z="--width 361 --height 361"
startup_g="361 361 4 13 5"
largest_z="--periods1 20 --detail 100 --scale 50 --width 6320 --height 361"
largest_g="6320 361 20 50 100"
compare start-up png "$startup_z" "$startup_g"
compare largest png "$largest_z" "$largest_g"
compare start-up svg "$startup_z" "$startup_g"
compare largest svg "$largest_z" "$largest_g"

alternate floor "$render $startup_z -o $work/zelks.png" "$floor -o $work/floor.txt"
printf 'start-up  png  time %8.2f ms / floor process %8.2f ms = %s\n' "$first_ms" "$second_ms" \
    "$(ratio "$first_ms" "$second_ms")"
printf 'largest picture 16384 x 16384 png  peak %d KB\n' \
    "$(peak_kb "$render" --width 16384 --height 16384 -o "$work/huge.png")"
rm -f "$work/huge.png"

# The sound: the default 3-second sum against sox synthesising the same two sines. The sum is
# 30 sin(2 pi 220 t) + 8 sin(2 pi 440 t + 90 degrees), |30| + |8| at 0.9 of full scale, faded in
# and out over 10 ms with a raised cosine: in sox the phase is 25 % of the period, the gains are
# 0.9 * 30/38 and 0.9 * 8/38 in remix, the fades h (half a sine), and -D leaves out the dither
# that sox would add. The two files are compared sample by sample outside the fade-out, which sox
# places a few samples differently. Peak memory of the 3 s at 48 kHz and of 600 s at 192 kHz.
sox_sum="sox -D -n -r 48000 -b 16 $work/sox.wav synth 3 sine 220 sine 440 0 25 \
remix 1v$(awk 'BEGIN { printf "%.12f", 0.9 * 30 / 38 }'),2v$(awk 'BEGIN { printf "%.12f", 0.9 * 8 / 38 }') \
fade h 0.01 3 0.01"
alternate sound "$render -o $work/zelks.wav" "$sox_sum"
difference=$(python3 - "$work/zelks.wav" "$work/sox.wav" <<'PYTHON'
import array, sys, wave
def samples(path):
    with wave.open(path) as sound:
        return array.array("h", sound.readframes(sound.getnframes()))
ours, theirs = samples(sys.argv[1]), samples(sys.argv[2])
assert len(ours) == len(theirs), (len(ours), len(theirs))
print(max(abs(a - b) for a, b in zip(ours[:-480], theirs[:-480])))
PYTHON
)
printf 'sound     wav  time %8.2f ms / sox %8.2f ms = %s   largest difference %s LSB\n' \
    "$first_ms" "$second_ms" "$(ratio "$first_ms" "$second_ms")" "$difference"
# The same to standard output (hyperfine sends it to /dev/null): no temporary, rename or fsync of
# the output file, which sox does not do either.
alternate sound-stdout "$render -o - --format wav" "${sox_sum/$work\/sox.wav/-t wav -}"
printf 'sound     wav  to standard output %8.2f ms / sox %8.2f ms = %s\n' "$first_ms" \
    "$second_ms" "$(ratio "$first_ms" "$second_ms")"
short_peak=$(peak_kb "$render" -o "$work/short.wav")
long_peak=$(peak_kb "$render" --seconds 600 --rate 192000 -o "$work/long.wav")
printf 'sound     peak 3 s at 48 kHz %d KB, 600 s at 192 kHz %d KB = %s\n' "$short_peak" \
    "$long_peak" "$(ratio "$long_peak" "$short_peak")"
rm -f "$work/short.wav" "$work/long.wav"

if [ -z "${PEERS_DISPLAY:-}" ]; then
    PEERS_DISPLAY=:$(tests/support/free-displays 101 199 | sed -n 1p)
fi
# start_server SIZE: an Xvfb of SIZE (WIDTHxHEIGHT) on PEERS_DISPLAY, in place of the one before.
start_server() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    Xvfb "$PEERS_DISPLAY" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X${PEERS_DISPLAY#:}" ] && break
        sleep 0.1
    done
}
start_server 1280x1024
# Both windows without a session bus: zelks keeps libdbus from auto-launching one where none is
# named, and a bare Qt window would launch one (dbus-launch --autolaunch) unless an address is set.
export DBUS_SESSION_BUS_ADDRESS=disabled:
window=$(DISPLAY=$PEERS_DISPLAY XDG_RUNTIME_DIR=$work "$firstmap" $((rounds * runs)) \
    "$zelks" "$barewindow" 2>/dev/null)
z=$(echo "$window" | sed -n 1p | sed 's/.*median \([0-9.]*\) ms.*/\1/')
b=$(echo "$window" | sed -n 2p | sed 's/.*median \([0-9.]*\) ms.*/\1/')
pairs=$(echo "$window" | sed -n 3p | sed 's/.*: \(min .*\)/\1/')
printf 'window    first map %8.2f ms / bare Qt window %8.2f ms = %s   (round by round: %s)\n' \
    "$z" "$b" "$(ratio "$z" "$b")" "$pairs"
z=$(echo "$window" | sed -n 1p | sed 's/.*peak \([0-9]*\) KB.*/\1/')
b=$(echo "$window" | sed -n 2p | sed 's/.*peak \([0-9]*\) KB.*/\1/')
printf 'window    peak %d KB / bare Qt window %d KB = %s\n' "$z" "$b" "$(ratio "$z" "$b")"
start_server 32767x1024
for scale in 1 2; do
    DISPLAY=$PEERS_DISPLAY QT_SCALE_FACTOR=$scale "$redraw" $((rounds * runs)) 2>/dev/null
    DISPLAY=$PEERS_DISPLAY QT_SCALE_FACTOR=$scale "$heldkey" 3 25 60 100 2>/dev/null
done
