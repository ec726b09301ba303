# The Windows build of Зелки, sourced by scripts/dev.sh: mingw-w64 and Wine, a static Qt for
# Windows built once from Debian's own source package and kept in a cache outside the checkout,
# the program cross-built into build/windows/ and packed as zelks-<version>-windows-x64.zip.

source scripts/qtbuild.sh

windows_packages=(
    g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev xz-utils python3
)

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

# Prints the static Qt for Windows' folder in the Qt cache (scripts/qtbuild.sh), building it
# first when the cache has none for this Qt version, configure line, toolchain and compiler.
windows_qt() {
    local compiler toolchain
    # The first line of the compiler's version, taken here: with a pipe into head the compiler may
    # still be writing when head has gone, and fail (emscripten's Python does, now and then).
    compiler=$(x86_64-w64-mingw32-g++-posix --version) && compiler=${compiler%%$'\n'*} && [ -n "$compiler" ] || {
        qt_fail "x86_64-w64-mingw32-g++-posix does not run"
        return 1
    }
    toolchain=$(windows_cached_toolchain) || return 1
    qt_cached windows-x64 "$compiler" "${windows_qt_options[@]}" \
        -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="$windows_host_qt_cmake"
}

# A copy of the toolchain file in the Qt cache, named by its content, for the Qt's configure line:
# the same for every checkout, wherever it lies, so that a fresh clone finds the Qt an earlier one
# built rather than building its own (the line is part of the cached Qt's key).
windows_cached_toolchain() {
    local copy work
    copy=$qt_cache/toolchain-$(sha256sum <"$windows_toolchain" | cut -c1-12).cmake
    if [ ! -f "$copy" ]; then
        mkdir -p "$qt_cache" && work=$(mktemp "$qt_cache/.toolchain.XXXXXX") &&
            cp "$windows_toolchain" "$work" && chmod 644 "$work" && mv -f "$work" "$copy" || {
            rm -f "${work:-}"
            qt_fail "cannot copy the toolchain file into $qt_cache"
            return 1
        }
    fi
    echo "$copy"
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
    # A tree configured against another Qt (one of an older cache key) is configured afresh: CMake
    # would keep finding the Qt its cache names.
    local fresh=()
    if [ -f "$windows_tree/x64/CMakeCache.txt" ] &&
        ! grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" "$windows_tree/x64/CMakeCache.txt"; then
        fresh=(--fresh)
    fi
    cmake "${fresh[@]}" -S . -B "$windows_tree/x64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" -DCMAKE_PREFIX_PATH="$qt" \
        -DCMAKE_FIND_ROOT_PATH="$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$windows_host_qt_cmake" \
        -DZELKS_HOST_TOOLS="$PWD/$windows_tree/linux/zelks-host-tools.cmake" \
        -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" >/dev/null
    cmake --build "$windows_tree/x64"
}

# What the Windows stage of the tests needs beyond the Linux tests' packages, or why it cannot be
# had: the stage is skipped only where mingw-w64 or Wine cannot be installed.
windows_installable() {
    stage_installable "$windows_tree" "the Windows stage: mingw-w64 or Wine cannot be installed here" \
        "${windows_packages[@]}"
}
