# The web build, included by the top CMakeLists.txt when building with emscripten against a static
# Qt for WebAssembly (scripts/dev.sh web makes both): zelks.js and zelks.wasm with the page that
# starts them, the self-contained page zelks.html, zelks-<version>-web.zip, the plot library's
# tests run under node, and the end-to-end test of the page in Chromium.
#
# What runs at build time runs here, on Linux: the icons are drawn by a Linux build's zelks-icons,
# whose targets that build exports (ZELKS_HOST_TOOLS).
# Qt's CMake functions read emscripten's version from the EMSDK folder the Qt was built with
# (scripts/web.sh makes one); kept, so that a later reconfiguring finds it without the variable.
set(ZELKS_EMSDK "$ENV{EMSDK}" CACHE PATH "The EMSDK folder of the emscripten the Qt was built with")
if(NOT EXISTS "${ZELKS_EMSDK}/.emscripten")
    message(FATAL_ERROR "The web build needs ZELKS_EMSDK (or EMSDK), an emsdk-shaped folder (scripts/dev.sh web makes one)")
endif()
set(ENV{EMSDK} ${ZELKS_EMSDK})
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets)
qt_standard_project_setup()

set(ZELKS_HOST_TOOLS "" CACHE FILEPATH
    "zelks-host-tools.cmake of a Linux build of this source: its zelks-icons and zelks-render")
if(NOT EXISTS "${ZELKS_HOST_TOOLS}")
    message(FATAL_ERROR "The web build needs ZELKS_HOST_TOOLS, the zelks-host-tools.cmake of a "
        "Linux build (scripts/dev.sh web makes one)")
endif()
include(${ZELKS_HOST_TOOLS})

# emscripten's JavaScript optimiser needs Debian's node-acorn, which this node finds only through
# NODE_PATH: every link runs with it.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# The program's failure handling catches C++ exceptions, which emscripten leaves uncaught unless
# told otherwise at compile and link time. Qt's own link options turn catching off, so this comes
# after them on the link line.
add_compile_options(-fexceptions)
add_link_options(-fexceptions "SHELL:-s DISABLE_EXCEPTION_CATCHING=0")
# Small rather than fast: the renderer is fast enough at -Os (where the time goes is the browser).
string(REPLACE "-O3" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O2" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

# The icons, drawn by the Linux build's generator: the window takes two.
include(cmake/HostIcons.cmake)
include(cmake/StaticQt.cmake)

# How a program for the page is linked. Qt's colour dialog and its error box run their own event
# loop inside a handler, which the browser allows only through asyncify. The page is for the
# browser alone; small rather than fast.
set(ZELKS_PAGE_LINK_OPTIONS "SHELL:-s ASYNCIFY" -Os "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s INCOMING_MODULE_JS_API=[qtContainerElements,preRun,postRun,onExit,onAbort,print,printErr,wasmBinary,locateFile,instantiateWasm,thisProgram,zelksWindowFrame,zelksEnded]")

add_subdirectory(src)
if(ZELKS_BENCHMARKS)
    add_subdirectory(bench/web)
endif()

if(BUILD_TESTING)
    enable_testing()
    add_subdirectory(tests/web)
endif()
