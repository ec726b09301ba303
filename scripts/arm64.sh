# The arm64 build of Зелки, sourced by scripts/dev.sh: Debian's cross compiler and qemu-user, a
# private arm64 root of Debian 12's libraries and headers made once and kept in the cache outside
# the checkout, the program cross-built into build/arm64/ and packed as zelks_<version>_arm64.deb.
# Nothing on the machine's own Debian changes: no architecture is added to its dpkg, no apt source
# to its /etc; the root is made by mmdebstrap's extract variant, which runs no arm64 program.

source "$(dirname "${BASH_SOURCE[0]}")/cache.sh"

arm64_packages=(g++-aarch64-linux-gnu qemu-user-static mmdebstrap binutils-aarch64-linux-gnu)

# The release the package is made for: its libraries' versions are the ones it depends on.
arm64_release=bookworm

# What the root holds: the libraries and headers the programs and their tests build against, and
# what the tests load at run time (Qt's platform plugins, the fonts, Qt's Russian texts).
arm64_root_packages=(
    libc6-dev libstdc++-12-dev
    qt6-base-dev qt6-svg-dev libgl-dev libpng-dev zlib1g-dev libfontconfig-dev libsndfile1-dev
    libgtest-dev
    qt6-qpa-plugins qt6-translations-l10n fonts-liberation2 fonts-dejavu-core
)

arm64_cache=${ZELKS_ARM64_CACHE:-/var/cache/zelks}
arm64_tree=build/arm64
arm64_toolchain=$PWD/cmake/aarch64-linux-gnu.cmake

arm64_fail() { # message...
    echo "arm64: $*" >&2
    return 1
}

# The machine's own apt sources, which the root is made from, so that it gets the same release,
# updates and security fixes as the machine's own packages (and the same Qt as the moc, uic and
# rcc the build runs).
arm64_sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -s "$file" ] && echo "$file"
    done
    return 0
}

# Prints the root's folder, making it first when the cache has none for this release, package
# list, set of sources and way of making it. The folder holds root/ (the arm64 files) and dpkg/,
# a dpkg database of the packages in root/ whose file lists name the files where they lie in the
# cache, so that dpkg-shlibdeps finds the arm64 libraries and their packages there.
arm64_root() {
    local key prefix sources
    mapfile -t sources < <(arm64_sources)
    [ ${#sources[@]} -gt 0 ] || {
        arm64_fail "the machine has no apt sources to make the arm64 root from"
        return 1
    }
    key=$({
        printf '%s\n' "$arm64_release" "${arm64_root_packages[@]}"
        cat "${sources[@]}"
        declare -f arm64_make_root arm64_dpkg_database arm64_root_complete
        mmdebstrap --version
    } | sha256sum | cut -c1-12)
    prefix=$arm64_cache/root-$arm64_release-arm64-$key
    # One maker at a time, whoever asks; the second finds the first one's root. A lock of its own,
    # so that a Qt build of minutes does not hold it up.
    cached_folder "$arm64_cache" .lock-arm64 arm64_root_complete arm64_fail "$prefix" \
        arm64_make_root "$prefix" "${sources[@]}"
}

# Whether folder holds a complete root, as only arm64_make_root leaves one: the note of what it
# was made from is written last.
arm64_root_complete() { # folder
    [ -f "$1/made-from" ] && [ -d "$1/root/usr/lib/aarch64-linux-gnu/cmake/Qt6" ]
}

# Makes the root into a temporary folder and renames it to prefix once it is complete; what an
# earlier maker that did not finish left is removed first.
arm64_make_root() { # prefix source-file...
    local prefix=$1 work packages
    shift
    rm -rf "$arm64_cache"/.root-arm64.*
    work=$(mktemp -d "$arm64_cache/.root-arm64.XXXXXX") && chmod 755 "$work" || {
        arm64_fail "cannot make a temporary folder in $arm64_cache"
        return 1
    }
    echo "Making the arm64 root of Debian $arm64_release into $prefix (once; about half a minute)"
    packages=$(
        IFS=,
        echo "${arm64_root_packages[*]}"
    )
    # The extract variant unpacks the packages and runs nothing of theirs; the archives are kept
    # for the dpkg database, then removed.
    mmdebstrap --arch=arm64 --variant=extract --mode=auto --skip=cleanup/apt/cache \
        --include="$packages" "$arm64_release" "$work/root" "$@" >"$work/mmdebstrap.log" 2>&1 || {
        tail -n 20 "$work/mmdebstrap.log" >&2
        arm64_fail "mmdebstrap could not make the arm64 root"
        return 1
    }
    arm64_relative_links "$work/root" || return 1
    arm64_dpkg_database "$work/root/var/cache/apt/archives" "$work/dpkg" "$prefix/root" || return 1
    rm -f "$work/root/var/cache/apt/archives"/*.deb
    printf '%s\n' "Debian $arm64_release arm64" "${arm64_root_packages[@]}" >"$work/made-from"
    rm -rf "$prefix" && mv -T "$work" "$prefix" || {
        arm64_fail "cannot rename the new root to $prefix"
        return 1
    }
}

# The root's links that name an absolute path (libz.so -> /lib/aarch64-linux-gnu/libz.so.1...) made
# relative, so that they lead into the root rather than into the build machine's own folders; the
# linker would otherwise find no libz.so and take the static libz.a.
arm64_relative_links() { # root
    local root=$1 link target
    while IFS= read -r -d '' link; do
        target=$(readlink "$link")
        ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link" || {
            arm64_fail "cannot make $link relative"
            return 1
        }
    done < <(find "$root" -lname '/*' -print0)
}

# A dpkg database of the archives: each package installed, its file list naming the files under
# place (where the root will lie), its symbols and shlibs files as the package has them. The
# archives are read several at a time.
arm64_dpkg_database() { # archives-folder database place
    local archives=$1 db=$2 place=$3
    mkdir -p "$db/info" "$db/updates" "$db/triggers" "$db/entries" && echo arm64 >"$db/arch" &&
        echo 1 >"$db/info/format" || { # info files named package:arch where Multi-Arch: same
        arm64_fail "cannot make the dpkg database $db"
        return 1
    }
    export -f arm64_dpkg_entry
    find "$archives" -maxdepth 1 -name '*.deb' -print0 |
        xargs -0 -r -n 8 -P "$(nproc)" bash -c 'for deb in "${@:2}"; do arm64_dpkg_entry "$deb" "$0" "$1" || exit 255; done' \
            "$db" "$place" || {
        arm64_fail "cannot read the package archives in $archives"
        return 1
    }
    cat "$db"/entries/* >"$db/status" 2>/dev/null && rm -rf "$db/entries" && [ -s "$db/status" ] || {
        arm64_fail "no package archives in $archives"
        return 1
    }
}

# One archive's entry: its stanza of the status file (in database/entries/), its file list and
# its symbols and shlibs files.
arm64_dpkg_entry() { # deb database place
    local deb=$1 db=$2 place=$3 control name file
    control=$(mktemp -d) && dpkg-deb -e "$deb" "$control" || return 1
    name=$(sed -n 's/^Package: //p' "$control/control")
    if grep -qx 'Multi-Arch: same' "$control/control"; then
        name=$name:$(sed -n 's/^Architecture: //p' "$control/control")
    fi
    {
        sed '/^Status:/d; /^Package:/a Status: install ok installed' "$control/control"
        echo
    } >"$db/entries/$name" || return 1
    dpkg-deb -c "$deb" | awk -v place="$place" '{ path = $6; sub(/^\./, "", path); sub(/\/$/, "", path);
        print place path }' >"$db/info/$name.list" || return 1
    for file in symbols shlibs; do
        if [ -f "$control/$file" ]; then cp "$control/$file" "$db/info/$name.$file" || return 1; fi
    done
    rm -rf "$control"
}

# Configures and builds the arm64 tree against the root: the programs and, unless told
# BUILD_TESTING=OFF, their tests, which run under qemu-user. The tests compare with the build
# machine's own zelks-render and zelks-sweep, built first into build/arm64/host.
arm64_build() { # cmake-argument...
    local root testing=ON argument
    for argument in "$@"; do
        [ "$argument" = -DBUILD_TESTING=OFF ] && testing=OFF
    done
    root=$(arm64_root) || return 1
    local host=()
    if [ "$testing" = ON ]; then
        cmake -S . -B "$arm64_tree/host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBUILD_TESTING=OFF -DZELKS_BENCHMARKS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" >/dev/null &&
            cmake --build "$arm64_tree/host" --target zelks-render zelks-sweep || return 1
        host=(-DZELKS_HOST_TOOLS="$PWD/$arm64_tree/host/zelks-host-tools.cmake")
    fi
    cmake -S . -B "$arm64_tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$arm64_toolchain" -DZELKS_ARM64_ROOT="$root/root" \
        -DZELKS_DPKG_ADMINDIR="$root/dpkg" -DZELKS_BENCHMARKS=OFF \
        -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" "${host[@]}" "$@" >/dev/null &&
        cmake --build "$arm64_tree"
}

# The arm64 package, zelks_<version>_arm64.deb in build/arm64/package/: a release build of the
# programs alone, its dependencies found by dpkg-shlibdeps in the root's database. At -O2, as the
# other builds: at -O3 GCC 12 warns falsely inside libstdc++'s std::string for arm64 (-Wrestrict,
# GCC bug 105329), which fails a build with warnings as errors.
arm64_package() {
    arm64_tree=build/arm64/package arm64_build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" &&
        (cd build/arm64/package && cpack -G DEB)
}

# Whether the arm64 stage of the tests can run here, or why not: on an arm64 machine the normal
# build is the arm64 one; elsewhere the cross compiler and qemu must be installable.
arm64_installable() {
    if [ "$(uname -m)" = aarch64 ]; then
        echo "SKIP: the arm64 stage: this machine is arm64 itself, and the normal build and tests are arm64's"
        return 1
    fi
    stage_installable "$arm64_tree" "the arm64 stage: the cross compiler or qemu-user cannot be installed here" \
        "${arm64_packages[@]}"
}

