#!/usr/bin/env bash
# The Qt cache of scripts/qtbuild.sh, run against fake tools first on PATH (dpkg-query, apt-get,
# dpkg-source, the source's configure and cmake) in a cache folder of the test's own. A step that
# fails stops the build with its own message, a non-zero status and the cache as it was: no new
# folder, an incomplete one of the same name left alone. The version asked for is the host
# architecture's alone, though the fake dpkg-query answers two architectures run together when
# asked without one. A build that succeeds replaces an incomplete folder of its name, rather than
# landing inside it, and a complete one is found without building again.
#
#   qtbuild.sh SCRIPTS-FOLDER    exit 0 passed, 1 failed
set -uo pipefail
source "$(dirname "$0")/../support/shell.sh"
scripts=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
arch=$(dpkg --print-architecture) || fail "dpkg --print-architecture failed"
version=6.4.2+dfsg-10

# The fakes. Each records its arguments in calls; FAIL names the step that fails.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<FAKE
#!/bin/sh
echo "dpkg-query \$*" >>"$work/calls"
case "\$*" in
*"qt6-base-dev:$arch") printf %s "$version" ;;
*qt6-base-dev) printf %s "$version$version" ;;
*) exit 1 ;;
esac
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
echo "apt-get $*" >>"$WORK/calls"
for last; do :; done
case "$*" in
*" update "*)
    [ "$FAIL" = update ] && { echo "E: The repository is not signed." >&2; exit 100; }
    exit 0 ;;
*" source "*)
    [ "$FAIL" = source ] && { echo "E: Can not find version '${last#*=}' of package 'qt6-base'" >&2; exit 100; }
    [ "$FAIL" = dsc ] && exit 0
    touch "qt6-base_${last#*=}.dsc"
    exit 0 ;;
esac
exit 1
FAKE
cat >"$work/bin/dpkg-source" <<'FAKE'
#!/bin/sh
echo "dpkg-source $*" >>"$WORK/calls"
for target; do :; done
[ "$FAIL" = unpack ] && { echo "dpkg-source: error: cannot unpack" >&2; exit 2; }
mkdir -p "$target/LICENSES" "$target/src/3rdparty/zlib"
for name in LGPL-3.0-only GPL-2.0-only GPL-3.0-only Qt-GPL-exception-1.0; do
    echo "$name" >"$target/LICENSES/$name.txt"
done
echo zlib >"$target/src/3rdparty/zlib/LICENSE"
[ "$FAIL" = configure-missing ] && exit 0
cat >"$target/configure" <<'CONFIGURE'
#!/bin/sh
echo "configure $*" >>"$WORK/calls"
[ "$FAIL" = configure ] && { echo "ERROR: Feature 'direct2d' was enabled, but the pre-condition failed."; exit 1; }
echo "$2" >prefix
CONFIGURE
chmod 755 "$target/configure"
FAKE
cat >"$work/bin/cmake" <<'FAKE'
#!/bin/sh
echo "cmake $*" >>"$WORK/calls"
case "$1" in
--build)
    [ "$FAIL" = build ] && { echo "qwindowscontext.cpp:12: error: 'foo' was not declared"; exit 1; }
    exit 0 ;;
--install)
    [ "$FAIL" = install ] && { echo "CMake Error: cannot copy libQt6Core.a" >&2; exit 1; }
    prefix=$DESTDIR$(cat prefix)
    mkdir -p "$prefix/lib/cmake/Qt6" "$prefix/lib"
    touch "$prefix/lib/libQt6Core.a"
    [ "$FAIL" = incomplete ] && exit 0
    touch "$prefix/lib/cmake/Qt6/Qt6Config.cmake"
    exit 0 ;;
esac
exit 1
FAKE
chmod 755 "$work/bin"/*
export WORK=$work

cache=$work/cache
# Runs the cache logic as the test command does, under set -e, in a shell of its own; sets status,
# output (what it printed) and said (its standard error).
run() { # fail-step
    rm -f "$work/calls"
    FAIL=$1 PATH=$work/bin:$PATH ZELKS_QT_CACHE=$cache bash -c '
        set -euo pipefail
        source "$1/qtbuild.sh"
        qt_patches=${PATCHES:-} qt_cached test-x64 "key text" -release -static -- -DCMAKE_TOOLCHAIN_FILE=/dev/null
    ' qtbuild "$scripts" >"$work/output" 2>"$work/said"
    status=$?
    output=$(cat "$work/output")
    said=$(cat "$work/said")
}
listing() {
    (cd "$cache" && find . -path './.build.*' -prune -o -print | sort)
}

# The first build succeeds; its folder is named by the host architecture's version alone.
run none
[ "$status" = 0 ] || fail "a build of fakes that all succeed failed ($status): $said"
prefix=$output
case $prefix in
"$cache/qt-$version-test-x64-"????????????) ;;
*) fail "the Qt's folder is '$prefix', not $cache/qt-$version-test-x64-KEY" ;;
esac
grep -qx "apt-get .* source --download-only -qq qt6-base=$version" "$work/calls" ||
    fail "apt-get was not asked for qt6-base=$version: $(grep apt-get "$work/calls")"
[ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$prefix/licenses/Qt/LGPL-3.0-only.txt" ] &&
    [ "$(cat "$prefix/licenses/SOURCE")" = "qt6-base $version" ] || fail "the built Qt is not complete"
compgen -G "$cache/.build.*" >/dev/null && fail "the build left its temporary folder"
echo "a build names one version, $version, and leaves a complete Qt"

# Found again without a build.
run none
[ "$status" = 0 ] && [ "$output" = "$prefix" ] || fail "the second run gave $status, '$output': $said"
grep -q '^apt-get' "$work/calls" && fail "a complete Qt in the cache was built again"
echo "a complete Qt is found without a build"

# A folder of the same name that is not complete (a build that once got as far as its licences):
# left as it is by a failing build, replaced by a successful one.
rm -r "$prefix"
mkdir -p "$prefix/licenses/Qt"
echo old >"$prefix/licenses/Qt/LGPL-3.0-only.txt"

# step | what the message says
rows=(
    "update|apt-get update of the source lists failed"
    "source|apt-get source qt6-base=$version failed"
    "dsc|apt-get source qt6-base=$version left no .dsc"
    "unpack|unpacking qt6-base $version (dpkg-source -x) failed"
    "configure-missing|unpacking qt6-base $version (dpkg-source -x) failed"
    "configure|configure failed"
    "build|the build failed"
    "install|the installation failed"
    "incomplete|the installation holds no lib/cmake/Qt6/Qt6Config.cmake"
)
before=$(listing)
for row in "${rows[@]}"; do
    step=${row%%|*} message=${row#*|}
    run "$step"
    [ "$status" != 0 ] || fail "$step: a failed step ended with status 0"
    [ -z "$output" ] || fail "$step: a failed build printed a Qt folder: $output"
    grep -qF "Qt build: $message" <<<"$said" || fail "$step: the message is not '$message': $said"
    [ "$(grep -c '^Qt build:' <<<"$said")" = 1 ] || fail "$step: more than one step failed: $said"
    [ "$(listing)" = "$before" ] || fail "$step: the cache changed: $(diff <(echo "$before") <(listing))"
    [ "$(cat "$prefix/licenses/Qt/LGPL-3.0-only.txt")" = old ] || fail "$step: the old folder changed"
    echo "$step fails with its own message and leaves the cache as it was"
done

# The step's own output comes with its message.
run configure
grep -q "Feature 'direct2d'" <<<"$said" || fail "configure's own lines are not shown: $said"
run build
grep -q "error: 'foo'" <<<"$said" || fail "the compiler's error is not shown: $said"
echo "a failed step's own lines come with its message"

run none
[ "$status" = 0 ] && [ "$output" = "$prefix" ] || fail "the build after the failures gave $status: $said"
[ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || fail "the incomplete folder was not replaced"
[ "$(cat "$prefix/licenses/Qt/LGPL-3.0-only.txt")" = LGPL-3.0-only ] || fail "the old licences stayed"
[ -z "$(find "$prefix" -mindepth 1 -maxdepth 1 -name 'qt-*')" ] || fail "the new Qt landed inside the old folder"
echo "a successful build replaces an incomplete folder of its name"

# Patches: one that applies makes a Qt of its own, built from the patched source; one that does not
# apply stops the build with its name and leaves the cache as it was.
mkdir "$work/patches"
cat >"$work/patches/10-zlib.patch" <<'PATCH'
--- a/src/3rdparty/zlib/LICENSE
+++ b/src/3rdparty/zlib/LICENSE
@@ -1 +1,2 @@
 zlib
+patched
PATCH
PATCHES=$work/patches run none
patched=$output
[ "$status" = 0 ] && [ -n "$patched" ] && [ "$patched" != "$prefix" ] ||
    fail "a patched build gave $status, '$patched' (the unpatched Qt is $prefix): $said"
[ "$(cat "$patched/licenses/zlib/LICENSE")" = $'zlib\npatched' ] || fail "the patch was not applied to the source"
PATCHES=$work/patches run none
[ "$status" = 0 ] && [ "$output" = "$patched" ] && ! grep -q '^apt-get' "$work/calls" ||
    fail "the patched Qt was not found again: $status, '$output'"
sed 's/^ zlib$/ zlib-ng/' "$work/patches/10-zlib.patch" >"$work/patches/20-other.patch" # its context is not there
before=$(listing)
PATCHES=$work/patches run none
[ "$status" != 0 ] && [ -z "$output" ] && grep -qF "Qt build: the patch 20-other.patch does not apply" <<<"$said" ||
    fail "a patch that does not apply gave $status, '$output': $said"
[ "$(listing)" = "$before" ] || fail "a patch that does not apply changed the cache"
echo "a patch makes a Qt of its own; one that does not apply stops the build"

# Where qt6-base-dev is not installed for the host architecture: that message, and no build.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/bin/sh
echo "dpkg-query: no packages found matching $*" >&2
exit 1
FAKE
rm -rf "$cache"
run none
[ "$status" != 0 ] && grep -qF "Qt build: no version of qt6-base-dev:$arch" <<<"$said" ||
    fail "a missing qt6-base-dev gave $status: $said"
[ ! -e "$cache" ] || fail "a missing qt6-base-dev still made the cache"
echo "a missing qt6-base-dev says so before anything is made"
