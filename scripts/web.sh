# The web build of Зелки, sourced by scripts/dev.sh after windows.sh: Debian's emscripten, a static
# Qt for WebAssembly built once from Debian's own qt6-base source and kept in the same cache as the
# Windows Qt, the program built into build/web/ and packed as zelks-<version>-web.zip, with the
# self-contained page zelks.html beside it.

web_packages=(
    emscripten binaryen node-acorn dpkg-dev xz-utils python3 chromium googletest fonts-liberation2
)

# The lean Qt the page needs: Core, Gui, Widgets and the wasm platform, no threads (the page runs
# on the browser's main thread only), no image formats but PNG, built for size.
web_qt_options=(
    -release -static -xplatform wasm-emscripten -qt-host-path /usr -optimize-size
    -nomake examples -nomake tests
    -no-feature-thread -no-dbus -no-feature-sql -no-feature-network -no-feature-testlib
    -no-feature-printsupport -no-feature-concurrent -no-feature-xml -no-feature-pdf
    -no-feature-jpeg -no-feature-gif -no-feature-ico -no-feature-tabletevent
    -no-feature-imageformat_bmp -no-feature-imageformat_ppm -no-feature-imageformat_xbm
    -no-feature-movie -no-feature-textodfwriter -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-feature-mdiarea -no-feature-dockwidget
    -no-feature-calendarwidget -no-feature-wizard -no-feature-filedialog -no-feature-fontdialog
    -no-feature-inputdialog -no-feature-errormessage -no-feature-systemtrayicon
    -no-feature-sessionmanager -no-feature-lcdnumber -no-feature-dial -no-feature-keysequenceedit
    -no-feature-style-stylesheet
    -no-feature-graphicsview -no-feature-graphicseffect -no-feature-textbrowser -no-feature-splitter
    -no-feature-tabwidget -no-feature-tabbar -no-feature-toolbox
    -no-feature-treewidget -no-feature-treeview -no-feature-tablewidget -no-feature-tableview
    -no-feature-listwidget -no-feature-columnview -no-feature-datawidgetmapper
    -no-feature-fontcombobox -no-feature-commandlinkbutton -no-feature-progressdialog
    -no-feature-splashscreen -no-feature-syntaxhighlighter -no-feature-whatsthis
    -no-feature-scroller -no-feature-gestures -no-feature-datetimeedit
    -no-feature-fscompleter -no-feature-sortfilterproxymodel -no-feature-identityproxymodel
    -no-feature-transposeproxymodel -no-feature-concatenatetablesproxymodel
    -no-feature-undocommand -no-feature-undostack -no-feature-undogroup -no-feature-undoview
    -no-feature-jalalicalendar -no-feature-hijricalendar -no-feature-islamiccivilcalendar
    -no-warnings-are-errors
)

web_tree=build/web

# emscripten's own settings for everything it runs: Debian's node-acorn is found through NODE_PATH;
# its emscripten 3.1.6 would otherwise read the .wasm with fetch() under node.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Qt's wasm configure and its CMake packages look for the SDK in an EMSDK folder of the emsdk's
# shape; Debian installs emscripten elsewhere, so a small folder of links stands in for it. It is
# kept beside the cached Qt, whose toolchain file names it; made complete under a temporary name,
# then renamed.
web_emsdk() {
    local emsdk=$qt_cache/emsdk-$(web_emscripten_version) file work
    if [ ! -e "$emsdk/.emscripten" ]; then
        mkdir -p "$qt_cache" && work=$(mktemp -d "$qt_cache/.emsdk.XXXXXX") || {
            qt_fail "cannot make a folder in $qt_cache"
            return 1
        }
        mkdir -p "$work/upstream/emscripten" "$work/upstream/bin"
        for file in /usr/share/emscripten/*; do
            ln -s "$file" "$work/upstream/emscripten/"
        done
        for file in emcc em++ emar emranlib emcmake emconfigure emmake; do
            [ -e "/usr/bin/$file" ] && ln -sf "/usr/bin/$file" "$work/upstream/emscripten/$file"
        done
        echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$work/.emscripten"
        chmod 755 "$work"
        mv -T "$work" "$emsdk" 2>/dev/null || rm -rf "$work"
    fi
    echo "$emsdk"
}

web_emscripten_version() {
    cat /usr/share/emscripten/emscripten-version.txt | tr -d '"\n'
}

# Prints the web Qt's folder in the Qt cache (scripts/qtbuild.sh), building it first when the
# cache has none for this Qt version, configure line, emscripten and patches (scripts/qtpatches/web,
# each saying what it mends). Qt's configure finds emscripten through EMSDK.
web_qt() {
    local emsdk compiler
    emsdk=$(web_emsdk) || return 1
    # The first line of the compiler's version, taken here: with a pipe into head the compiler may
    # still be writing when head has gone, and fail (emscripten's Python does, now and then).
    compiler=$(em++ --version) && compiler=${compiler%%$'\n'*} && [ -n "$compiler" ] || {
        qt_fail "em++ does not run"
        return 1
    }
    EMSDK=$emsdk qt_patches=$PWD/scripts/qtpatches/web qt_cached web "$emsdk
$compiler" "${web_qt_options[@]}" -- -DQT_HOST_PATH_CMAKE_DIR="$windows_host_qt_cmake"
}

# Builds the page and its zip: first the Linux build of the generators (build/web/linux, or the
# Linux build given, whose zelks-icons and zelks-render are built already), then the program with
# emscripten (build/web/wasm) against the cached Qt.
web_build() { # [linux-build]
    local qt host=${1:-$web_tree/linux}
    qt=$(web_qt)
    if [ -z "${1:-}" ]; then
        cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBUILD_TESTING=OFF -DZELKS_BENCHMARKS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" >/dev/null
        cmake --build "$host" --target zelks-icons zelks-render zelks-sweep
    fi
    # A tree configured with another Qt is made afresh: its cache would keep the old one.
    grep -qsF "$qt/" "$web_tree/wasm/CMakeCache.txt" || rm -rf "$web_tree/wasm"
    EMSDK=$(web_emsdk) cmake -S . -B "$web_tree/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$windows_host_qt_cmake" \
        -DZELKS_HOST_TOOLS="$PWD/$host/zelks-host-tools.cmake" \
        -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" >/dev/null
    EMSDK=$(web_emsdk) cmake --build "$web_tree/wasm"
}

# What the web stage of the tests needs beyond the Linux tests' packages, or why it cannot be had:
# the stage is skipped only where emscripten or Chromium cannot be installed.
web_installable() {
    stage_installable "$web_tree" "the web stage: emscripten or Chromium cannot be installed here" \
        "${web_packages[@]}"
}
