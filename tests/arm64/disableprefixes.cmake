# Read by CTest (tests/arm64/CMakeLists.txt): disables every GoogleTest case whose name begins
# with one of prefixes. gtest_discover_tests lists the cases of each program, once it is built, as
# add_test lines in a *_tests.cmake file under listed_in, the name in [=[ ]=].
file(GLOB_RECURSE lists "${listed_in}/*_tests.cmake")
foreach(list IN LISTS lists)
    file(STRINGS "${list}" lines REGEX "^add_test\\(\\[=\\[")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^add_test\\(\\[=\\[([^]]*)\\]=\\].*" "\\1" name "${line}")
        foreach(prefix IN LISTS prefixes)
            string(FIND "${name}" "${prefix}" at)
            if(at EQUAL 0)
                set_tests_properties("${name}" PROPERTIES DISABLED TRUE)
            endif()
        endforeach()
    endforeach()
endforeach()
