# The tests the arm64 build does not run under qemu-user, each with its reason; the one list of
# them. A folder (FOLDER.*) is not built at all; a test, or the tests whose names begin with a
# prefix (a name with a dot before .*), are built and disabled, so that CTest names them among the
# tests that did not run. Where no binfmt handler is registered (none is here,
# and the build registers none), an arm64 program runs only when qemu-aarch64-static is named on
# its command line: a test that starts the arm64 zelks or zelks-render as a program of its own
# cannot run. Nor can a test program under qemu-user start any program with QProcess: Qt's forkfd
# asks for clone(CLONE_VM | CLONE_VFORK | CLONE_PIDFD), which qemu-user refuses (EINVAL, "fork
# failure"); posix_spawn and fork work.
set(zelks_left_out
    "e2e.*" "each starts the arm64 zelks or zelks-render as a program of its own (e2e.threads also traces it with strace, whose ptrace qemu-user does not offer), and e2e.arm64 drives the window through qemu instead"
    "fuzz.*" "the fuzz targets are the sanitizer build's (clang, ASan, UBSan, libFuzzer), which is not made for arm64: ASan's shadow memory needs terabytes of address space reserved at fixed places, which qemu-user's guest space is not known to give (not tried here)"
    "writers.outputfiles" "starts zelks-render as a program of its own"
    "writers.outputfiles.sharedfolders" "starts zelks-render as a program of its own"
    "writers.outputfiles.sysctls.save" "serves only writers.outputfiles.sharedfolders"
    "writers.outputfiles.sysctls.restore" "serves only writers.outputfiles.sharedfolders"
    "tools.zelks_render" "starts zelks-render as a program of its own"
    "sound.readback" "Python starts zelks-render as a program of its own"
    "text.terminalcharset.*" "each row starts zelks-incharset as a program of its own"
    "window.exit" "starts zelks as a program of its own"
    "window.commandline" "starts zelks as a program of its own"
    "window.colours" "its runsLeaveTheHomeAlone starts the test program again with QProcess, and the other functions run as window.colours.arm64"
    "window.layout" "its labelsAreSizedToTheirCaptions finds Label5 (\"Амплитуда\", a plain label of the stored geometry, 58 pixels wide) one pixel wider than its caption, which Debian's arm64 font libraries measure 57 pixels wide where the x86-64 ones measure 58, and the other functions run as window.layout.arm64"
    "window.selection" "it starts xclip, which holds the selection, with QProcess"
    "window.density.1" "starts zelks-render as a program of its own"
    "window.density.1_25" "starts zelks-render as a program of its own"
    "window.density.1_5" "starts zelks-render as a program of its own"
    "window.density.2" "starts zelks-render as a program of its own"
    "window.density.3" "starts zelks-render as a program of its own"
)
set(zelks_left_out_folders)
set(zelks_left_out_tests)
set(zelks_left_out_prefixes)
set(zelks_left_out_text)
list(LENGTH zelks_left_out count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 2)
    math(EXPR reason_index "${index} + 1")
    list(GET zelks_left_out ${index} name)
    list(GET zelks_left_out ${reason_index} reason)
    if(name MATCHES "^([^.]*)\\.\\*$")
        list(APPEND zelks_left_out_folders ${CMAKE_MATCH_1})
    elseif(name MATCHES "^(.*\\.)\\*$")
        list(APPEND zelks_left_out_prefixes ${CMAKE_MATCH_1})
    else()
        list(APPEND zelks_left_out_tests ${name})
    endif()
    string(APPEND zelks_left_out_text "${name}: ${reason}\n")
endforeach()
