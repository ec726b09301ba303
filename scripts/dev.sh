#!/usr/bin/env bash
# Sets up, builds, runs and tests Зелки on Debian 12. Installs the Debian packages that are
# missing first (apt-get, non-interactive; through sudo when not run as root).
#
#   scripts/dev.sh run     build the two programs and start zelks (it needs a display: X11 or
#                          Wayland); installs only what that needs
#   scripts/dev.sh test    check the C++ files' layout (clang-format), then
#                          build and run every test: a normal build with GCC, then an ASan+UBSan
#                          build with clang, which also runs each fuzz target for a few seconds
#                          (the workflow presets dev and asan; as many tests at once as there are
#                          cores, unless CTEST_PARALLEL_LEVEL says otherwise)
#   scripts/dev.sh package build the Debian package build/package/zelks_<version>_<arch>.deb
#   scripts/dev.sh windows build zelks.exe for Windows with mingw-w64 against a static Qt built
#                          once from Debian's source (kept in /var/cache/zelks), and pack
#                          build/windows/x64/zelks-<version>-windows-x64.zip; the test command
#                          also builds it and runs its tests under Wine (scripts/windows.sh)
#   scripts/dev.sh arm64   cross-build for arm64 Linux (the Raspberry Pi) against a private arm64
#                          root of Debian 12 made once (kept in /var/cache/zelks) and pack
#                          build/arm64/package/zelks_<version>_arm64.deb; the test command also
#                          builds it and runs its tests under qemu-user (scripts/arm64.sh)
#   scripts/dev.sh web     build the program for web browsers with emscripten against a Qt for
#                          WebAssembly built once the same way (kept in /var/cache/zelks): the
#                          page build/web/wasm/page/, the one-file build/web/wasm/zelks.html and
#                          build/web/wasm/zelks-<version>-web.zip (scripts/web.sh)
#
# With CI=true compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh
source scripts/windows.sh
source scripts/arm64.sh
source scripts/web.sh

# What building and running the two programs needs.
run_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    fonts-liberation2 qt6-translations-l10n
    libpng-dev zlib1g-dev libfontconfig-dev libsndfile1-dev
)

# Everything: the tests, the sanitizer build, the benchmarks and the package checks too.
packages=(
    "${run_packages[@]}"
    clang-14 libclang-rt-14-dev clang-format
    qt6-svg-dev
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core
    xvfb xauth x11-utils xdotool imagemagick openbox xclip
    dbus dbus-x11 at-spi2-core python3-pyatspi python3-dbus
    weston qt6-wayland
    dpkg-dev fakeroot file man-db desktop-file-utils appstream lintian locales debootstrap
    libx11-dev
    hyperfine gnuplot-nox time python3 sox strace
    acl attr
)

install_missing_packages() { # package...
    local missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

# Configures preset with warnings as errors or not, then runs its workflow: configure (again,
# keeping that setting), build, and test or package.
workflow() { # preset
    cmake --preset "$1" -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" >/dev/null
    cmake --workflow --preset "$1"
}

# Every C++ file of the tree laid out as .clang-format says; lists those that are not.
check_format() {
    local files
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        mapfile -t files < <(git ls-files '*.cpp' '*.h')
    else
        mapfile -t files < <(find src tools tests bench -name '*.cpp' -o -name '*.h')
    fi
    clang-format --dry-run --Werror "${files[@]}" || {
        echo "Not formatted: run clang-format -i on the files above." >&2
        return 1
    }
}

case "${1:-}" in
run)
    install_missing_packages "${run_packages[@]}"
    cmake --preset dev -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" -DBUILD_TESTING=OFF \
        -DZELKS_BENCHMARKS=OFF >/dev/null
    cmake --build --preset dev --target zelks zelks-render
    exec build/dev/src/zelks
    ;;
test)
    install_missing_packages "${packages[@]}"
    check_format
    export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
    windows=false
    if [ "$(uname -m)" != x86_64 ]; then
        echo "SKIP: the Windows stage: its tests run zelks.exe under Wine, which runs x86-64 Windows programs on an x86-64 machine only"
    elif windows_installable; then
        windows=true
        stage_start windows "$windows_tree/qt.log" windows_qt
    fi
    web=false
    if web_installable; then
        web=true
        stage_start web "$web_tree/qt.log" web_qt
    fi
    arm64=false
    if arm64_installable; then
        arm64=true
        stage_start arm64 "$arm64_tree/build.log" arm64_build
    fi
    trap stage_stop_all EXIT
    workflow dev
    workflow asan
    if $arm64; then
        arm64_waited=$SECONDS
        stage_wait arm64 "$arm64_tree/build.log"
        echo "The arm64 stage leaves out (tests/arm64/leftout.cmake):"
        sed 's/^/  /' "$arm64_tree/left-out.txt"
        ctest --test-dir "$arm64_tree" --output-on-failure --no-tests=error --timeout 300
        echo "The arm64 stage took $((SECONDS - arm64_waited)) s after the Linux builds and tests"
    fi
    if $windows; then
        stage_wait windows "$windows_tree/qt.log"
        windows_build
        ctest --test-dir "$windows_tree/x64" --output-on-failure --no-tests=error --timeout 300
    fi
    if $web; then
        stage_wait web "$web_tree/qt.log"
        web_build build/dev
        ctest --test-dir "$web_tree/wasm" --output-on-failure --no-tests=error --timeout 600
    fi
    ;;
windows)
    install_missing_packages "${run_packages[@]}" "${windows_packages[@]}"
    windows_build
    ls "$windows_tree"/x64/zelks.exe "$windows_tree"/x64/zelks-*-windows-x64.zip
    ;;
web)
    install_missing_packages "${run_packages[@]}" "${web_packages[@]}"
    web_build
    ls "$web_tree"/wasm/page/index.html "$web_tree"/wasm/zelks.html "$web_tree"/wasm/zelks-*-web.zip
    ;;
package)
    install_missing_packages "${packages[@]}"
    workflow package
    ;;
arm64)
    install_missing_packages "${run_packages[@]}" "${arm64_packages[@]}" dpkg-dev file
    arm64_package
    ls build/arm64/package/zelks_*_arm64.deb
    ;;
*)
    echo "usage: scripts/dev.sh run|test|package|windows|arm64|web" >&2
    exit 2
    ;;
esac
