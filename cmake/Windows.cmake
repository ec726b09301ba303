# The Windows build, included by the top CMakeLists.txt when cross-building for Windows with
# cmake/mingw-w64-x86_64.cmake and a static Qt for Windows (scripts/dev.sh windows makes both):
# zelks.exe, one file that needs no DLL but Windows' own, the plot library's tests run under Wine,
# the end-to-end test of the program under Wine, and zelks-<version>-windows-x64.zip.
#
# What runs at build time runs here, on Linux: the icons are drawn by a Linux build's zelks-icons,
# whose targets that build exports (ZELKS_HOST_TOOLS).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets)
qt_standard_project_setup()

include(cmake/HostTools.cmake)
zelks_host_tools("The Windows build" "scripts/dev.sh windows")

# Everything linked statically, the C and C++ runtimes and winpthreads too; a release without its
# symbol table, which only a debugger reads.
add_link_options(-static $<$<CONFIG:Release>:-s>)
# -O2, as the Linux builds: at -O3 GCC 12 warns falsely inside libstdc++'s std::string (-Wrestrict,
# GCC bug 105329), which fails a build with warnings as errors.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

# The icons, drawn by the Linux build's generator: the window takes two, the program file's icon
# resource is made of all of them.
include(cmake/HostIcons.cmake)
include(cmake/StaticQt.cmake)

add_subdirectory(src)

if(BUILD_TESTING)
    enable_testing()
    add_subdirectory(tests/windows)
endif()
