# The build machine's own tools for a build of this source for another platform or machine
# (Windows, the web, arm64): the targets host::zelks-icons, host::zelks-render and
# host::zelks-sweep, which a build for the build machine exports in zelks-host-tools.cmake.
# who names the build that needs them, maker the command that makes such a build.
macro(zelks_host_tools who maker)
    set(ZELKS_HOST_TOOLS "" CACHE FILEPATH
        "zelks-host-tools.cmake of a build of this source for the build machine")
    if(NOT EXISTS "${ZELKS_HOST_TOOLS}")
        message(FATAL_ERROR "${who} needs ZELKS_HOST_TOOLS, the zelks-host-tools.cmake of a build "
            "for this machine (${maker} makes one)")
    endif()
    include(${ZELKS_HOST_TOOLS})
endmacro()
