# A Qt built from Debian's own qt6-base source package, of the host Qt's version, with a configure
# line of the caller's, kept in a cache outside the checkout: one folder per Qt version, build
# name and key. Sourced by scripts/windows.sh (the static Qt for Windows) and by any other build
# that needs a Qt of its own; each calls qt_cached with its own name, key text and configure line,
# and may name a folder of patches to Qt's source in qt_patches.
#
# Every step says what failed and stops the build; it does not count on set -e, which bash turns
# off in a function called on the left of || or inside if. Nothing reaches the cache but a
# complete Qt: the build is installed into a temporary folder, checked, and renamed to its place,
# never into a folder already there.

source "$(dirname "${BASH_SOURCE[0]}")/cache.sh"

# The cache, shared by every build of the machine; one build at a time, under its lock.
qt_cache=${ZELKS_QT_CACHE:-/var/cache/zelks}

qt_fail() { # message...
    echo "Qt build: $*" >&2
    return 1
}

# The last lines of a step's log, after the step's own message.
qt_fail_log() { # log message...
    local log=$1
    shift
    [ -f "$log" ] && tail -n 40 "$log" >&2
    qt_fail "$@"
}

# The version of Debian's qt6-base source that the host's Qt was built from. Asked for the host
# architecture's package only: where qt6-base-dev is installed for a second architecture too,
# dpkg-query would print every installed one's version, run together.
qt_host_version() {
    local arch version
    arch=$(dpkg --print-architecture) || {
        qt_fail "dpkg --print-architecture failed"
        return 1
    }
    version=$(dpkg-query -W -f='${source:Version}' "qt6-base-dev:$arch" 2>/dev/null) || version=
    case $version in
    "" | *[!A-Za-z0-9.+~:-]*)
        qt_fail "no version of qt6-base-dev:$arch to build (is it installed? dpkg-query said: '$version')"
        return 1
        ;;
    esac
    echo "$version"
}

# Whether folder holds a complete Qt, as only qt_build leaves one: its CMake package and the note
# of the source it was built from, written last.
qt_complete() { # folder
    [ -f "$1/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$1/licenses/SOURCE" ]
}

# Prints the folder of the Qt called name, built with the configure arguments (which come after
# -prefix, and may end in "-- CMAKE-ARGUMENTS"), building it first when the cache has none for
# this Qt version, name, key text and configure line. The key text is what else makes another
# Qt (a toolchain file's text, a compiler's version); a change of how the cache is built makes a
# new one too, and so does a change of the patches. Returns 1, having said why, when the build
# fails.
qt_cached() { # name key-text configure-argument...
    local name=$1 key_text=$2 version key prefix patch
    shift 2
    version=$(qt_host_version) || return 1
    key=$({
        printf '%s\n' "$version" "$name" "$key_text" "$@"
        for patch in $(qt_patch_files); do cat "$patch"; done
        declare -f qt_build qt_fetch_source qt_source_apt qt_copy_licences qt_complete qt_patch_files \
            qt_apply_patches
    } | sha256sum | cut -c1-12)
    prefix=$qt_cache/qt-$version-$name-$key
    # One build at a time, whoever asks; the second finds the first one's result.
    cached_folder "$qt_cache" .lock qt_complete qt_fail "$prefix" qt_build "$version" "$prefix" "$@"
}

# Runs apt-get with a source list of its own made from the machine's apt sources as deb-src
# entries, so that nothing under /etc changes: apt-get source works where the machine has no
# deb-src line.
qt_source_apt() { # dir apt-get-arguments...
    local dir=$1
    shift
    apt-get -o APT::Sandbox::User=root -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/sources.list.d" \
        -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" "$@"
}

# Downloads Debian's qt6-base source package of the given version into dir (the .dsc and its
# archives); apt's output goes to dir/apt.log.
qt_fetch_source() { # dir version
    local dir=$1 file
    mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial" &&
        chmod 755 "$dir" || { # readable by apt's download user
        qt_fail "cannot make $dir"
        return 1
    }
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$dir/sources.list.d/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$dir/sources.list.d/$(basename "$file").list"
    done
    qt_source_apt "$dir" update -qq >"$dir/apt.log" 2>&1 || {
        qt_fail_log "$dir/apt.log" "apt-get update of the source lists failed"
        return 1
    }
    (cd "$dir" && qt_source_apt "$dir" source --download-only -qq "qt6-base=$2") >>"$dir/apt.log" 2>&1 || {
        qt_fail_log "$dir/apt.log" "apt-get source qt6-base=$2 failed"
        return 1
    }
    compgen -G "$dir/qt6-base_*.dsc" >/dev/null || {
        qt_fail_log "$dir/apt.log" "apt-get source qt6-base=$2 left no .dsc in $dir"
        return 1
    }
}

# Fetches and unpacks the source, configures, builds and installs it, into a temporary folder
# that becomes prefix only once the installation is complete. What an earlier build that did not
# finish left is removed first; so is an incomplete prefix, just before the new one takes its
# name. Logs are in the temporary folder, and their ends are shown on a failure.
qt_build() { # version prefix configure-argument...
    local version=$1 prefix=$2 work
    shift 2
    rm -rf "$qt_cache"/.build.*
    work=$(mktemp -d "$qt_cache/.build.XXXXXX") && chmod 755 "$work" || { # apt's user writes there
        qt_fail "cannot make a temporary folder in $qt_cache"
        return 1
    }
    echo "Building Qt $version into $prefix (once; a few minutes)"
    qt_fetch_source "$work/fetch" "$version" || return 1
    dpkg-source --no-check -x "$work/fetch"/qt6-base_*.dsc "$work/source" >"$work/unpack.log" 2>&1 &&
        [ -x "$work/source/configure" ] || {
        qt_fail_log "$work/unpack.log" "unpacking qt6-base $version (dpkg-source -x) failed"
        return 1
    }
    qt_apply_patches "$work/source" "$work/patch.log" || return 1
    mkdir "$work/build" || return 1
    (cd "$work/build" && "$work/source/configure" -prefix "$prefix" "$@") >"$work/configure.log" 2>&1 || {
        qt_fail_log "$work/configure.log" "configure failed"
        return 1
    }
    (cd "$work/build" && cmake --build . --parallel "$(nproc)") >"$work/build.log" 2>&1 || {
        grep -B2 -A10 -m 3 'error' "$work/build.log" | head -n 60 >&2
        qt_fail "the build failed (the whole log: $work/build.log)"
        return 1
    }
    (cd "$work/build" && DESTDIR="$work/install" cmake --install .) >"$work/install.log" 2>&1 || {
        qt_fail_log "$work/install.log" "the installation failed"
        return 1
    }
    qt_copy_licences "$work/source" "$work/install$prefix/licenses" || return 1
    [ -f "$work/install$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || {
        qt_fail "the installation holds no lib/cmake/Qt6/Qt6Config.cmake; the cache is left as it was"
        return 1
    }
    echo "qt6-base $version" >"$work/install$prefix/licenses/SOURCE" || return 1
    # Only an incomplete Qt can be in the way here (the caller holds the lock and found none
    # complete); -T renames onto the name itself, never into a folder of that name.
    rm -rf "$prefix" && mv -T "$work/install$prefix" "$prefix" || {
        qt_fail "cannot rename the new Qt to $prefix"
        return 1
    }
    rm -rf "$work"
}

# The patches of the folder that qt_patches names, if any, in the order of their names. A caller
# sets qt_patches (an absolute path) for its own Qt only.
qt_patch_files() {
    [ -n "${qt_patches:-}" ] || return 0
    { compgen -G "$qt_patches/*.patch" || :; } | LC_ALL=C sort
}

# Applies them to the unpacked source; a patch that does not apply whole stops the build.
qt_apply_patches() { # source log
    local patch
    for patch in $(qt_patch_files); do
        patch -d "$1" -p1 --forward --batch --fuzz=0 <"$patch" >>"$2" 2>&1 || {
            qt_fail_log "$2" "the patch $(basename "$patch") does not apply to the source"
            return 1
        }
    done
}

# Qt's licence texts and those of the libraries it has built in (FreeType, HarfBuzz, libpng, zlib,
# PCRE2 and the smaller ones of Qt Core and Qt Gui), with their copyright notes (the
# qt_attribution.json files), from the source the cache was built from: a static build carries
# them.
qt_copy_licences() { # source target
    local source=$1 target=$2 part file
    mkdir -p "$target/Qt" &&
        cp "$source"/LICENSES/{LGPL-3.0-only,GPL-2.0-only,GPL-3.0-only,Qt-GPL-exception-1.0}.txt "$target/Qt/" || {
        qt_fail "cannot copy Qt's licences from $source/LICENSES"
        return 1
    }
    for part in freetype harfbuzz-ng libpng zlib pcre2 double-conversion easing icc md4c pixman \
        tinycbor blake2 md4 md5 rfc6234 sha1 sha3; do
        mkdir -p "$target/$part" || return 1
        for file in "$source/src/3rdparty/$part"/{LICEN[CS]E*,COPYING*,qt_attribution.json} \
            "$source/src/3rdparty/$part"/docs/{FTL.TXT,GPLv2.TXT}; do
            if [ -f "$file" ]; then cp "$file" "$target/$part/" || return 1; fi
        done
    done
}
