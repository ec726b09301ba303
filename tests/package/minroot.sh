#!/usr/bin/env bash
# The package as a user of a minimal Debian installs and reads it: in a fresh minimal root
# (debootstrap --variant=minbase, with man-db and the ru_RU.UTF-8 locale, as a user who reads
# manual pages in Russian has them), `apt install ./zelks_*.deb` with what it depends on and
# recommends; then the link's opener (xdg-open) is there, both programs answer, zelks-render
# writes a picture and a WAV, FLAC and Ogg sound, and `man zelks`
# and `man zelks-render` read cleanly under C and under ru_RU.UTF-8. Last, `apt remove zelks`.
#
#   minroot.sh DEB_DIR CACHE_DIR
#
# The minimal root takes a minute or two to make; it is kept in CACHE_DIR (one tar file, about
# 200 MB) and unpacked afresh for every run, so only the first run in a build folder makes it;
# the packages the install downloads are kept there as well (about 110 MB). Delete the folder to
# make both again. Exits 77 (skipped) where the machine cannot: not root, no
# debootstrap, no mount namespace, no Debian archive known to apt or none reachable.
set -euo pipefail

deb_dir=$1 cache=$2
. "$(dirname "$0")/../support/shell.sh"

[ "$(id -u)" -eq 0 ] || skip "making a minimal root needs root (debootstrap, chroot)"
command -v debootstrap >/dev/null || skip "debootstrap is not installed; the set-up script installs it"
unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace can be made here"
found=("$deb_dir"/zelks_*.deb)
[ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "not exactly one zelks_*.deb in $deb_dir"
deb=${found[0]}

# The Debian archives this machine's apt takes its packages from, with their suites; the base
# system comes from the one that carries the release itself.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
arch=$(dpkg --print-architecture)
mapfile -t archives < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' "Origin: Debian" \
    "Created-By: Packages" "Architecture: $arch" "Component: main" 2>/dev/null | sort -u)
mirror=
for archive in "${archives[@]}"; do
    [ "${archive#* }" = "$codename" ] && mirror=${archive%% *}
done
[ -n "$mirror" ] || skip "apt knows no Debian archive of $codename here (apt-get update first)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
base=$cache/minbase-$codename-$arch.tar

# Everything that mounts runs in a mount namespace of its own, so that no mount outlives it.
in_namespace() {
    unshare --mount --propagation private "$@"
}

if [ ! -f "$base" ]; then
    echo "Making the minimal root (kept in $base)"
    started=$(date +%s)
    root=$work/base
    if ! in_namespace debootstrap --variant=minbase --include=man-db,locales \
        "$codename" "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
        if grep -qE "Failed getting release file|Couldn't download|Temporary failure|Could not resolve" \
            "$work/debootstrap.log"; then
            skip "the Debian archive cannot be reached: $(grep -m1 -E 'E:|W:' "$work/debootstrap.log")"
        fi
        fail "debootstrap: $(tail -5 "$work/debootstrap.log")"
    fi
    # A user's sources: the release, its updates and its security archive, as this machine has.
    : >"$root/etc/apt/sources.list"
    for archive in "${archives[@]}"; do
        echo "deb ${archive%% *} ${archive#* } main" >>"$root/etc/apt/sources.list"
    done
    echo "ru_RU.UTF-8 UTF-8" >"$root/etc/locale.gen"
    in_namespace chroot "$root" locale-gen >"$work/locale-gen.log" 2>&1 ||
        fail "locale-gen: $(cat "$work/locale-gen.log")"
    chroot "$root" apt-get clean
    mkdir -p "$cache"
    tar -C "$root" -cf "$base.partial" . && mv "$base.partial" "$base"
    rm -rf "$root"
    echo "Made in $(($(date +%s) - started)) s"
fi

root=$work/root
mkdir "$root"
tar -C "$root" -xf "$base"
cp "$deb" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# What runs inside: the user's commands, then the checks. Each failure says what and exits 1.
cat >"$root/tmp/as-a-user.sh" <<'EOF'
set -u
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
export DEBIAN_FRONTEND=noninteractive LC_ALL=C PATH=/usr/sbin:/usr/bin:/sbin:/bin
cd /tmp
apt-get -q update >/tmp/update.log 2>&1 || fail "apt-get update: $(tail -3 /tmp/update.log)"
apt install -y ./zelks_*.deb >/tmp/install.log 2>&1 || fail "apt install: $(tail -5 /tmp/install.log)"
grep -E '^[0-9]+ upgraded, [0-9]+ newly installed|^Need to get' /tmp/install.log
apt-get -q autoclean >/dev/null 2>&1

for package in zelks xdg-utils qt6-wayland qt6-translations-l10n; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        fail "$package is not installed"
done
command -v xdg-open >/dev/null || fail "no xdg-open for the about view's link"
xdg-open --version >/dev/null || fail "xdg-open does not run"
[ "$(LC_ALL=C.UTF-8 zelks --version)" = "Зелки @VERSION@" ] || fail "zelks --version: $(zelks --version 2>&1)"
zelks-render -o /tmp/plot.png 2>/tmp/render.log || fail "zelks-render: $(cat /tmp/render.log)"
# The sound library is loaded only for a sound: the package must have brought it, and its codecs.
for row in "wav RIFF" "flac fLaC" "ogg OggS"; do
    format=${row% *} magic=${row#* }
    zelks-render --seconds 1 -o /tmp/sound.$format 2>/tmp/render.log ||
        fail "zelks-render -o sound.$format: $(cat /tmp/render.log)"
    [ "$(head -c 4 /tmp/sound.$format)" = "$magic" ] || fail "sound.$format does not start with $magic"
done

for locale in C ru_RU.UTF-8; do
    for page in zelks zelks-render; do
        LC_ALL=$locale MANWIDTH=80 man --warnings "$page" >/tmp/page 2>/tmp/warnings ||
            fail "man $page under $locale: $(cat /tmp/warnings)"
        [ ! -s /tmp/warnings ] || fail "man $page under $locale: $(head -5 /tmp/warnings)"
        case $locale in
        C)
            grep -q '^NAME' /tmp/page || fail "man $page under C is not the English page"
            [ -z "$(tr -d '\n -~' </tmp/page)" ] || fail "man $page under C shows more than ASCII"
            ;;
        *)
            grep -q '^НАЗВАНИЕ' /tmp/page || fail "man $page under $locale is not the Russian page"
            ;;
        esac
    done
done

apt remove -y zelks >/tmp/remove.log 2>&1 || fail "apt remove: $(tail -3 /tmp/remove.log)"
[ ! -e /usr/bin/zelks ] && [ ! -e /usr/share/man/ru/man1/zelks.1.gz ] || fail "apt remove left files"
echo "PASS"
EOF
version=$(dpkg-deb -f "$deb" Version)
sed -i "s/@VERSION@/$version/" "$root/tmp/as-a-user.sh"

# The packages apt downloads stay in CACHE_DIR too, for the next run (apt drops old versions).
mkdir -p "$cache/archives/partial"
started=$(date +%s)
in_namespace bash -c 'mount -t proc proc "$1/proc" &&
    mount --bind "$2" "$1/var/cache/apt/archives" && exec chroot "$1" /bin/sh /tmp/as-a-user.sh' \
    _ "$root" "$cache/archives" || fail "in the minimal root (above)"
echo "Installed and checked in $(($(date +%s) - started)) s"
