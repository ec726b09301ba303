#!/usr/bin/env bash
# The arm64 package in a fresh arm64 root of its own: the packages it depends on, as apt resolves
# them from the machine's Debian archive, unpacked by mmdebstrap's extract variant, and the package
# itself; then its programs run from there under qemu-user with that root alone as their prefix:
# both answer --version, zelks-render draws a PNG and writes a WAV (libsndfile, which it loads
# then, comes from the Depends line), and zelks starts on Qt's offscreen platform.
# No maintainer script runs (the extract variant runs no arm64 program; without a binfmt handler
# none could run), so what the amd64 package.minroot also tries through apt, man-db and dpkg's
# scripts is not tried here.
#
#   minroot.sh DEB_DIR QEMU    exit 0 passed, 1 failed, 77 skipped
set -uo pipefail
source "$(dirname "$0")/../support/shell.sh"

deb_dir=$1 qemu=$2
[ "$(id -u)" -eq 0 ] || command -v unshare >/dev/null || skip "mmdebstrap needs root or user namespaces"
command -v mmdebstrap >/dev/null || skip "mmdebstrap is not installed; scripts/dev.sh installs it"
found=("$deb_dir"/zelks_*_arm64.deb)
[ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "not exactly one zelks_*_arm64.deb in $deb_dir"
deb=${found[0]}
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$file" ] && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || skip "the machine has no apt sources"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The package names of the Depends line, alternatives and versions left to apt's choice.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/[[:space:]]//g' | grep . | paste -sd,)
[ -n "$depends" ] || fail "the package depends on nothing"
if ! mmdebstrap --arch=arm64 --variant=extract --mode=auto --include="$depends" bookworm \
    "$work/root" "${sources[@]}" >"$work/mmdebstrap.log" 2>&1; then
    grep -qE "Temporary failure|Could not resolve|Failed to fetch" "$work/mmdebstrap.log" &&
        skip "the Debian archive cannot be reached: $(grep -m1 -E 'E:|W:' "$work/mmdebstrap.log")"
    fail "mmdebstrap: $(tail -n 5 "$work/mmdebstrap.log")"
fi
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
echo "a fresh root of $(find "$work/root/usr/share/doc" -mindepth 1 -maxdepth 1 | wc -l) packages: $depends and what they need"

run() { # program arguments...: under qemu, with the fresh root as the prefix of every path
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work" "$qemu" -L "$work/root" \
        -E QT_PLUGIN_PATH=/usr/lib/aarch64-linux-gnu/qt6/plugins "$work/root/usr/bin/$@")
}
version=$(dpkg-deb -f "$deb" Version)
[ "$(run zelks --version)" = "Зелки $version" ] || fail "zelks --version: $(run zelks --version 2>&1)"
[ "$(run zelks-render --version)" = "Зелки $version" ] || fail "zelks-render --version"
run zelks-render -o plot.png || fail "zelks-render -o plot.png failed"
file -b "$work/plot.png" | grep -q '^PNG image data, 361 x 361,' || fail "no 361 x 361 PNG"
run zelks-render --seconds 1 -o sound.wav || fail "zelks-render -o sound.wav failed (libsndfile)"
file -b "$work/sound.wav" | grep -q '^RIFF (little-endian) data, WAVE audio' || fail "no WAV written"
echo "both programs answer, zelks-render draws a PNG and writes a WAV"

# The window on the offscreen platform, ended from outside once it has run a while: a start that
# fails (a library or plugin missing) ends by itself first.
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work" QT_QPA_PLATFORM=offscreen "$qemu" \
    -L "$work/root" -E QT_PLUGIN_PATH=/usr/lib/aarch64-linux-gnu/qt6/plugins \
    -E QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/zelks" 2>"$work/said") &
program=$!
sleep 5
kill -0 "$program" 2>/dev/null || fail "zelks ended on the offscreen platform: $(cat "$work/said")"
kill "$program"
wait "$program" 2>/dev/null
echo "zelks starts on the offscreen platform"
