#!/usr/bin/env bash
# Checks of what the package installs, run by CTest (see CMakeLists.txt here):
#
#   check.sh build    BUILD_DIR DEB_DIR       make the package with cpack
#   check.sh contents DEB_DIR VERSION METAINFO_NAME SIZE...   unpack it, look at its files and fields (the icon at each SIZE),
#                                             run its zelks-render and zelks from there, look at
#                                             their run paths
#   check.sh lintian  DEB_DIR                 lintian, failing on errors and hardening tags
#   check.sh manpages RENDER MAN_DIR          the English pages (MAN_DIR) and the Russian ones
#                                             (MAN_DIR/ru) format without warnings, name
#                                             themselves, list every option of the help, and
#                                             have the same sections and options
#   check.sh releases CMAKE MODULE CHANGELOG COMPARE   the AppStream releases MODULE makes of
#                                             CHANGELOG agree with it (COMPARE: releases.py); a
#                                             changelog named refused-* must be refused instead,
#                                             with a line naming where
#   check.sh runpath  PROGRAM...              no RUNPATH or RPATH entry of a program is empty or
#                                             relative, which the loader would take from the
#                                             current folder
set -euo pipefail

. "$(dirname "$0")/../support/shell.sh"

# A cross build's programs run through the emulator it names (ZELKS_EMULATOR, its words apart by
# spaces); a native build's as they are.
read -r -a emulator <<<"${ZELKS_EMULATOR:-}"

# Fails when the program's RUNPATH or RPATH has an entry that does not name a folder by an absolute
# path or one from the program's own ($ORIGIN).
runpath_names_no_current_folder() { # program
    local paths entry
    command -v readelf >/dev/null || fail "readelf is missing (binutils)"
    paths=$(readelf -d "$1" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\1 \2/p')
    while read -r kind list; do
        [ -n "$kind" ] || continue
        # Every entry, the empty ones before, between and after the colons included.
        while IFS= read -r -d: entry; do
            case $entry in
            /* | '$ORIGIN' | '$ORIGIN'/*) ;;
            *) fail "$1: $kind [$list] has the entry '$entry', which the loader takes from the current folder" ;;
            esac
        done <<<"$list:"
    done <<<"$paths"
}

the_package() {
    local found=("$1"/zelks_*.deb)
    [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "not exactly one zelks_*.deb in $1"
    echo "${found[0]}"
}

case "$1" in
build)
    build_dir=$2 deb_dir=$3
    rm -rf "$deb_dir"
    cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$deb_dir"
    the_package "$deb_dir" >/dev/null
    ;;
contents)
    deb=$(the_package "$2") version=$3 metainfo=$4
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root"

    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = zelks ] || fail "Package: $(field Package)"
    # A cross build's package is of its architecture (ZELKS_PACKAGE_ARCHITECTURE).
    architecture=${ZELKS_PACKAGE_ARCHITECTURE:-$(dpkg --print-architecture)}
    [ "$(field Architecture)" = "$architecture" ] || fail "Architecture: $(field Architecture), not $architecture"
    [ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
    [ "$(field Section)" = science ] || fail "Section: $(field Section)"
    [[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
    depends=$(field Depends)
    # libsndfile1 whether zelks-render links it or loads it when it writes sound.
    for needed in libc6 libqt6widgets6 libsndfile1 qt6-qpa-plugins fonts-liberation2; do
        [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
    done
    recommends=$(field Recommends)
    for wanted in qt6-translations-l10n qt6-wayland xdg-utils; do
        [[ ", $recommends," == *", $wanted"[\ ,]* ]] || fail "Recommends lacks $wanted: $recommends"
    done

    expected=(
        usr/bin/zelks usr/bin/zelks-render
        usr/share/applications/zelks.desktop
        "usr/share/metainfo/$metainfo"
        usr/share/icons/hicolor/scalable/apps/zelks.svg
        usr/share/man/man1/zelks.1.gz usr/share/man/man1/zelks-render.1.gz
        usr/share/man/ru/man1/zelks.1.gz usr/share/man/ru/man1/zelks-render.1.gz
        usr/share/doc/zelks/copyright usr/share/doc/zelks/changelog.gz
    )
    icon_sizes=("${@:5}") # the build's ZELKS_ICON_SIZES
    [ ${#icon_sizes[@]} -gt 0 ] || fail "no icon sizes given"
    for size in "${icon_sizes[@]}"; do
        expected+=("usr/share/icons/hicolor/${size}x$size/apps/zelks.png")
    done
    for file in "${expected[@]}"; do
        [ -f "$root/$file" ] || fail "the package lacks /$file"
    done
    unexpected=$(cd "$root" && find . -type f | sed 's|^\./||' | sort |
        comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
    [ -z "$unexpected" ] || fail "the package holds more than it should: $unexpected"
    for size in "${icon_sizes[@]}"; do
        file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/zelks.png" |
            grep -q "^PNG image data, $size x $size," || fail "the ${size}x$size icon is not that size"
    done
    grep -q '<svg ' "$root/usr/share/icons/hicolor/scalable/apps/zelks.svg" || fail "zelks.svg is no SVG"

    # man as its readers run it: the English page in the C locale, the Russian one under
    # ru_RU.UTF-8 (made with localedef here, as the machine may not have it), both without a
    # warning.
    mkdir "$root/locale"
    localedef -i ru_RU -f UTF-8 "$root/locale/ru_RU.UTF-8" ||
        [ -f "$root/locale/ru_RU.UTF-8/LC_CTYPE" ] || fail "localedef cannot make ru_RU.UTF-8"
    for row in "C NAME" "ru_RU.UTF-8 НАЗВАНИЕ"; do
        locale=${row%% *} heading=${row#* }
        for page in zelks zelks-render; do
            text=$(LOCPATH="$root/locale" LC_ALL=$locale MANPATH="$root/usr/share/man" MANWIDTH=80 \
                man --warnings "$page" 2>"$root/warnings") || fail "man $page under $locale"
            [ ! -s "$root/warnings" ] || fail "man $page under $locale: $(cat "$root/warnings")"
            grep -q "^$heading" <<<"$text" || fail "man $page under $locale is not the page for it"
        done
    done

    # The unpacked programs run from there, without a display.
    unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
    "${emulator[@]}" "$root/usr/bin/zelks-render" -o "$root/plot.png"
    file -b "$root/plot.png" | grep -q '^PNG image data, 361 x 361,' || fail "zelks-render drew no 361 x 361 PNG"
    "${emulator[@]}" "$root/usr/bin/zelks-render" --width 200 --height 150 -o "$root/small.png"
    file -b "$root/small.png" | grep -q '^PNG image data, 200 x 150,' || fail "--width/--height not followed"
    "${emulator[@]}" "$root/usr/bin/zelks-render" --ops >"$root/ops.txt"
    head -2 "$root/ops.txt" | diff - <(printf 'brush #000000\nfill 0 0 361 361\n') ||
        fail "zelks-render --ops does not start with the background"
    [ "$("${emulator[@]}" "$root/usr/bin/zelks" --version)" = "Зелки $version" ] || fail "zelks --version"
    [ "$("${emulator[@]}" "$root/usr/bin/zelks-render" --version)" = "Зелки $version" ] || fail "zelks-render --version"
    runpath_names_no_current_folder "$root/usr/bin/zelks"
    runpath_names_no_current_folder "$root/usr/bin/zelks-render"
    # A picture run loads no sound library: zelks-render loads libsndfile at its first sound, so
    # the package names it among its dependencies itself.
    # readelf reads the programs of any architecture, the package's too.
    needed=$(readelf -d "$root/usr/bin/zelks-render" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
    ! grep -q sndfile <<<"$needed" || fail "zelks-render links libsndfile: $needed"
    "${emulator[@]}" "$root/usr/bin/zelks" --help | head -1 | grep -q '^Запуск: zelks' || fail "zelks --help"
    ;;
lintian)
    deb=$(the_package "$2")
    # Errors fail the test, and so does any hardening tag at any level (the programs are built
    # with Debian's hardening flags); other warnings and notes are shown.
    status=0
    output=$(lintian --fail-on error --display-info --pedantic --tag-display-limit 0 "$deb" 2>&1) ||
        status=$?
    grep -v 'root privileges' <<<"$output" || true
    [ $status -eq 0 ] || fail "lintian reports errors"
    hardening=$(grep -E '^[EWIPX]: [^ ]+: hardening-' <<<"$output" || true)
    [ -z "$hardening" ] || fail "binaries without hardening: $hardening"
    ;;
manpages)
    render=$2 man_dir=$3
    # Each page as its language's readers read it: the English one in the C locale too (it is
    # where man looks in any locale, so plain ASCII), the Russian one in a UTF-8 locale.
    rows=()
    for page in zelks zelks-render; do
        rows+=("C $man_dir/$page.1" "C.UTF-8 $man_dir/$page.1" "C.UTF-8 $man_dir/ru/$page.1")
    done
    for row in "${rows[@]}"; do
        locale=${row%% *} file=${row#* }
        [ -f "$file" ] || fail "no page $file"
        warnings=$(LC_ALL=$locale MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$file under $locale: $warnings"
    done
    for page in zelks zelks-render; do
        english=$man_dir/$page.1 russian=$man_dir/ru/$page.1
        ! LC_ALL=C grep -naP '[^\x00-\x7F]' "$english" || fail "$english holds more than ASCII"
        LC_ALL=C.UTF-8 grep -qP '\p{Cyrillic}' "$russian" || fail "$russian is not Russian"
        for file in "$english" "$russian"; do
            lexgrog "$file" | grep -q "\"$page - " || fail "$file does not name $page"
        done
        # One a translation of the other: the same sections and options, in the same order.
        macros() { grep -oE '^\.[A-Za-z]+' "$1" | tr '\n' ' '; }
        [ "$(macros "$english")" = "$(macros "$russian")" ] ||
            fail "$page: the pages differ in layout: $(macros "$english") / $(macros "$russian")"
        names() { grep -oE '^\\fB[^\\]*(\\-[^\\]*)*\\fR' "$1"; }
        [ "$(names "$english")" = "$(names "$russian")" ] ||
            fail "$page: the pages list other options: $(names "$english") / $(names "$russian")"
    done
    options=$("${emulator[@]}" "$render" --help | grep -oE -- '(^|[ ,])--?[a-z]([a-z0-9-]*[a-z0-9])?' | sed 's/^[ ,]*//' | sort -u)
    [ -n "$options" ] || fail "zelks-render --help names no option"
    for row in "C $man_dir/zelks-render.1" "C.UTF-8 $man_dir/ru/zelks-render.1"; do
        locale=${row%% *} file=${row#* }
        text=$(LC_ALL=$locale MANWIDTH=200 man -l "$file" 2>/dev/null)
        for option in $options; do
            grep -qE -- "(^|[ ,])$option( |,|$)" <<<"$text" || fail "$file lacks $option"
        done
    done
    ;;
runpath)
    shift
    for program in "$@"; do
        runpath_names_no_current_folder "$program"
    done
    ;;
releases)
    cmake=$2 module=$3 changelog=$4 compare=$5
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    status=0
    "$cmake" -DCHANGELOG="$changelog" -DOUTPUT="$out/releases.xml" -P "$module" 2>"$out/errors" || status=$?
    if [[ "$(basename "$changelog")" == refused-* ]]; then
        [ $status -ne 0 ] || fail "$changelog was taken: $(cat "$out/releases.xml")"
        grep -q "$changelog:[0-9]" "$out/errors" || fail "the refusal names no line: $(cat "$out/errors")"
    else
        [ $status -eq 0 ] || fail "$changelog was refused: $(cat "$out/errors")"
        python3 "$compare" "$changelog" "$out/releases.xml"
    fi
    ;;
*)
    fail "unknown check $1"
    ;;
esac
