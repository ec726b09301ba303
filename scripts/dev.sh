#!/usr/bin/env bash
# Sets up, builds, runs and tests Зелки on Debian 12. Installs the Debian packages that are
# missing first (apt-get, non-interactive; through sudo when not run as root).
#
#   scripts/dev.sh run     build and start the program
#   scripts/dev.sh test    build and run every test: a normal build with GCC, then an ASan+UBSan
#                          build with clang, which also runs each fuzz target for a few seconds
#   scripts/dev.sh package build the Debian package build/package/zelks_<version>_<arch>.deb
#
# With CI=true compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build pkg-config
    clang-14 libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    qt6-svg-dev
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core fonts-liberation2 qt6-translations-l10n
    xvfb xauth x11-utils xdotool imagemagick
    dpkg-dev fakeroot file man-db desktop-file-utils appstream lintian locales debootstrap
    libpng-dev zlib1g-dev libx11-dev
    hyperfine gnuplot-nox time python3
)

install_missing_packages() {
    local missing=()
    for package in "${packages[@]}"; do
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

build() { # preset [targets...]
    local preset=$1
    shift
    cmake --preset "$preset" -DZELKS_WERROR="$werror" >/dev/null
    cmake --build --preset "$preset" ${1:+--target "$@"}
}

case "${1:-}" in
run)
    install_missing_packages
    build dev zelks
    exec build/dev/src/zelks
    ;;
test)
    install_missing_packages
    build dev
    ctest --preset dev
    build asan
    ctest --preset asan
    ;;
package)
    install_missing_packages
    cmake --preset package -DZELKS_WERROR="$werror" >/dev/null
    cmake --build --preset package
    cpack --preset package
    ;;
*)
    echo "usage: scripts/dev.sh run|test|package" >&2
    exit 2
    ;;
esac
