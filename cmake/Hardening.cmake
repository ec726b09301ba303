# Debian's hardening flags, as dpkg-buildflags gives them for hardening=+all: the stack protector,
# fortified string and memory functions, full RELRO with BIND_NOW (PIE is the compiler's default
# there). Only the hardening: the optimisation and debug flags stay the build type's, and no file
# prefix is rewritten, so test data found through __FILE__ is still found.
#
# On by default except in the sanitizer and fuzz builds, whose instrumentation does not go with
# fortified functions, and in Debug builds, where fortification needs an optimiser it lacks.
set(hardening_default OFF)
if(NOT ZELKS_SANITIZE AND NOT ZELKS_FUZZ AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(hardening_default ON)
endif()
option(ZELKS_HARDENING "Build with Debian's hardening flags (dpkg-buildflags, hardening=+all)"
    ${hardening_default})

if(ZELKS_HARDENING)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    set(hardening_flags)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
                "DEB_CXXFLAGS_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        set(hardening_${kind} ${flags})
    endforeach()
    add_compile_options(${hardening_CPPFLAGS} ${hardening_CXXFLAGS})
    add_link_options(${hardening_LDFLAGS})
    list(JOIN hardening_CPPFLAGS " " shown)
    foreach(kind CXXFLAGS LDFLAGS)
        list(JOIN hardening_${kind} " " flags)
        string(APPEND shown " ${flags}")
    endforeach()
    message(STATUS "Hardening: ${shown}")
endif()
