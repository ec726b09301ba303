# Cross-building for 64-bit ARM Linux (arm64: the Raspberry Pi 3, 4 and 5 under a 64-bit system,
# arm64 laptops) with Debian's cross compiler, against a private arm64 root that holds the
# libraries and headers (scripts/dev.sh arm64 makes it, in the cache outside the checkout).
# Programs that run at build time and the tests run through qemu-user, named on each run:
# CMake prepends the emulator to them.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DZELKS_ARM64_ROOT=ROOT ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The package's architecture (cmake/Packaging.cmake).
set(ZELKS_DEBIAN_ARCHITECTURE arm64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The root, kept for the compiler checks CMake runs in projects of their own.
set(ZELKS_ARM64_ROOT "" CACHE PATH "The arm64 root to build against (scripts/dev.sh arm64 makes it)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZELKS_ARM64_ROOT)
if(NOT IS_DIRECTORY "${ZELKS_ARM64_ROOT}/usr/lib/aarch64-linux-gnu")
    message(FATAL_ERROR "ZELKS_ARM64_ROOT (${ZELKS_ARM64_ROOT}) is not an arm64 root; "
        "scripts/dev.sh arm64 makes one")
endif()
set(CMAKE_SYSROOT ${ZELKS_ARM64_ROOT})

# Libraries, headers and CMake packages come from the root; programs run at build time (moc,
# uic, rcc: the build machine's Qt, QT_HOST_PATH) are the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr)
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE build_multiarch
    OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${build_multiarch}/cmake)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${ZELKS_ARM64_ROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${ZELKS_ARM64_ROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${ZELKS_ARM64_ROOT}/usr/share/pkgconfig)

# qemu-user with the root as the prefix of every path the program opens (its loader, its
# libraries, the fonts); no binfmt registration is needed. Qt does not see its plugin folder
# through that prefix when it lists the folders to search, so it is named to it.
find_program(ZELKS_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZELKS_QEMU_AARCH64} -L ${ZELKS_ARM64_ROOT}
    -E QT_PLUGIN_PATH=/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/qt6/plugins)
