# The plot library's GoogleTest tests in a build for another platform (Windows, the web), each run
# by the emulator given (Wine, node): GoogleTest from Debian's source (googletest) built with that
# build's compiler, naming its targets GTest::gtest and GTest::gtest_main itself; the shared test
# headers the plot tests include ("support/point.h"); and the tests listed when they run, through
# the emulator too, so that nothing of the other platform runs at build time. A macro: the
# emulator and the listing stay set for the caller's own GoogleTest programs.
macro(zelks_emulated_plot_tests)
    # Nothing of Qt's here: neither moc nor uic.
    set(CMAKE_AUTOMOC OFF)
    set(CMAKE_AUTOUIC OFF)
    set(INSTALL_GTEST OFF)
    add_subdirectory(/usr/src/googletest/googletest ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    add_library(zelks_testsupport INTERFACE)
    target_include_directories(zelks_testsupport INTERFACE ${PROJECT_SOURCE_DIR}/tests)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ARGN})
    set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/plot ${PROJECT_BINARY_DIR}/tests/plot)
endmacro()
