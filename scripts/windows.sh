# The Windows build of Зелки, sourced by scripts/dev.sh: mingw-w64 and Wine, a static Qt for
# Windows built once from Debian's own source package and kept in a cache outside the checkout,
# the program cross-built into build/windows/ and packed as zelks-<version>-windows-x64.zip.

# The Qt build runs inside command substitutions, where bash would otherwise drop set -e.
shopt -s inherit_errexit

windows_packages=(
    g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev xz-utils python3
)

# The static Qt lives here, one folder per Qt source version and configure line; a build that did
# not finish leaves only a temporary folder, which the next build removes.
windows_qt_cache=${ZELKS_WINDOWS_CACHE:-/var/cache/zelks}

# The lean Qt the program needs: Core, Gui, Widgets and the windows platform plugin, linked into
# the program; no image formats but PNG. Debian's source leaves out the tablet headers, hence no
# tablet events. Direct2D stays: without it Qt 6.4's windows platform plugin asks for a DirectWrite
# font database it has not built, and does not link.
windows_qt_options=(
    -release -static -static-runtime -xplatform win32-g++ -qt-host-path /usr
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-feature-sql -no-feature-network -no-feature-tabletevent
    -no-feature-testlib -no-feature-printsupport -no-feature-concurrent -no-feature-xml
    -no-feature-vulkan -no-feature-jpeg -no-feature-gif -no-feature-ico -no-feature-pdf
)

windows_toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
# Debian's host Qt (moc, rcc, uic and the rest of the build tools) keeps its CMake packages here.
windows_host_qt_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake

# Runs apt-get with a source list of its own made from the machine's apt sources as deb-src
# entries, so that nothing under /etc changes: apt-get source works where the machine has no
# deb-src line.
windows_source_apt() { # dir apt-get-arguments...
    local dir=$1
    shift
    apt-get -o APT::Sandbox::User=root -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/sources.list.d" \
        -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" "$@"
}

# Downloads Debian's qt6-base source package of the given version into dir (the .dsc and its
# archives).
windows_fetch_qt_source() { # dir version
    local dir=$1 file
    mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
    chmod 755 "$dir" # readable by apt's download user
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$dir/sources.list.d/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$dir/sources.list.d/$(basename "$file").list"
    done
    windows_source_apt "$dir" update -qq
    (cd "$dir" && windows_source_apt "$dir" source --download-only -qq "qt6-base=$2")
}

# Prints the Windows Qt's folder, building it first when the cache has none for this Qt version,
# configure line, toolchain, compiler and way of building. The version is the host Qt's, whose
# moc, rcc and uic the Windows Qt uses, so the cache is found without asking the archive.
windows_qt() {
    local version key prefix
    version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
    # A change of how the cache is built makes a new one too.
    key=$({
        printf '%s\n' "$version" "${windows_qt_options[@]}" "$windows_host_qt_cmake"
        declare -f windows_build_qt windows_copy_qt_licences
        cat "$windows_toolchain"
        x86_64-w64-mingw32-g++-posix --version | head -n 1
    } | sha256sum | cut -c1-12)
    prefix=$windows_qt_cache/qt-$version-windows-x64-$key
    if [ ! -e "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
        mkdir -p "$windows_qt_cache"
        (
            # One build at a time, whoever asks; the second finds the first one's result.
            exec 9>"$windows_qt_cache/.lock"
            flock 9
            if [ ! -e "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
                windows_build_qt "$version" "$prefix" >&2
            fi
        ) || return 1
    fi
    echo "$prefix"
}

# Fetches and unpacks the source, configures, builds and installs it, into a temporary folder
# that becomes prefix only once the installation is complete. What an earlier build that did not
# finish left is removed first.
windows_build_qt() { # version prefix
    local version=$1 prefix=$2 work
    rm -rf "$windows_qt_cache"/.build.*
    work=$(mktemp -d "$windows_qt_cache/.build.XXXXXX")
    chmod 755 "$work" # the source download is made as apt's own user
    echo "Building Qt $version for Windows into $prefix (once; a few minutes)"
    windows_fetch_qt_source "$work/fetch" "$version" >/dev/null
    dpkg-source --no-check -x "$work/fetch"/qt6-base_*.dsc "$work/source" >/dev/null 2>&1
    mkdir "$work/build"
    (
        cd "$work/build"
        "$work/source/configure" -prefix "$prefix" "${windows_qt_options[@]}" \
            -- -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
            -DQT_HOST_PATH_CMAKE_DIR="$windows_host_qt_cmake" >"$work/configure.log" 2>&1 || {
            tail -n 40 "$work/configure.log"
            exit 1
        }
        cmake --build . --parallel "$(nproc)" >"$work/build.log" 2>&1 || {
            grep -B2 -A10 -m 3 'error' "$work/build.log" | head -n 60
            exit 1
        }
        DESTDIR="$work/install" cmake --install . >/dev/null
    )
    windows_copy_qt_licences "$work/source" "$work/install$prefix/licenses"
    echo "qt6-base $version" >"$work/install$prefix/licenses/SOURCE"
    mv "$work/install$prefix" "$prefix"
    rm -rf "$work"
}

# Qt's licence texts and those of the libraries it has built in (FreeType, HarfBuzz, libpng, zlib,
# PCRE2 and the smaller ones of Qt Core and Qt Gui), with their copyright notes (the
# qt_attribution.json files), from the source the cache was built from: the zip carries them.
windows_copy_qt_licences() { # source target
    local source=$1 target=$2 part file
    mkdir -p "$target/Qt"
    cp "$source"/LICENSES/{LGPL-3.0-only,GPL-2.0-only,GPL-3.0-only,Qt-GPL-exception-1.0}.txt "$target/Qt/"
    for part in freetype harfbuzz-ng libpng zlib pcre2 double-conversion easing icc md4c pixman \
        tinycbor blake2 md4 md5 rfc6234 sha1 sha3; do
        mkdir -p "$target/$part"
        for file in "$source/src/3rdparty/$part"/{LICEN[CS]E*,COPYING*,qt_attribution.json} \
            "$source/src/3rdparty/$part"/docs/{FTL.TXT,GPLv2.TXT}; do
            if [ -f "$file" ]; then cp "$file" "$target/$part/"; fi
        done
    done
}

windows_tree=build/windows

# Builds zelks.exe and its zip: first the Linux build of the generators (build/windows/linux),
# then the cross build (build/windows/x64) against the cached Qt.
windows_build() {
    local qt
    qt=$(windows_qt)
    cmake -S . -B "$windows_tree/linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=OFF -DZELKS_BENCHMARKS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" >/dev/null
    cmake --build "$windows_tree/linux" --target zelks-icons zelks-render
    cmake -S . -B "$windows_tree/x64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" -DCMAKE_PREFIX_PATH="$qt" \
        -DCMAKE_FIND_ROOT_PATH="$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$windows_host_qt_cmake" \
        -DZELKS_HOST_TOOLS="$PWD/$windows_tree/linux/zelks-host-tools.cmake" \
        -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" >/dev/null
    cmake --build "$windows_tree/x64"
}

# What the Windows stage of the tests needs beyond the Linux tests' packages, or why it cannot be
# had: the stage is skipped only where mingw-w64 or Wine cannot be installed.
windows_installable() {
    mkdir -p "$windows_tree"
    if ! (install_missing_packages "${windows_packages[@]}") >"$windows_tree/install.log" 2>&1; then
        echo "SKIP: the Windows stage: mingw-w64 or Wine cannot be installed here:"
        tail -n 5 "$windows_tree/install.log"
        return 1
    fi
}

# The test command starts the Qt build, when the cache has none, before the Linux builds and runs
# it beside them at a lower priority, so that it takes the cores they leave idle; it is stopped,
# with all it started, should the command end before it.
windows_start_qt() {
    set -m # a process group of its own
    (
        renice -n 10 -p "$BASHPID" >/dev/null
        windows_qt
    ) >"$windows_tree/qt.log" 2>&1 &
    windows_qt_job=$!
    set +m
    trap 'windows_stop_qt' EXIT
}
windows_stop_qt() {
    [ -n "${windows_qt_job:-}" ] && kill -- -"$windows_qt_job" 2>/dev/null
    return 0
}
windows_wait_for_qt() {
    if ! wait "$windows_qt_job"; then
        windows_qt_job=
        cat "$windows_tree/qt.log" >&2
        return 1
    fi
    windows_qt_job=
}
