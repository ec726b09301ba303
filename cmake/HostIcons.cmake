# The icons of a build for another platform (Windows, the web), drawn at build time by a Linux
# build's zelks-icons (host::zelks-icons, from ZELKS_HOST_TOOLS): every size it draws, as the
# target zelks_icons that the window's resources wait for.
set(icon_files)
foreach(size IN LISTS ZELKS_ICON_SIZES)
    list(APPEND icon_files ${ZELKS_ICON_DIR}/zelks-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELKS_ICON_DIR}
    COMMAND host::zelks-icons ${ZELKS_ICON_DIR}
    DEPENDS $<TARGET_FILE:host::zelks-icons>
    COMMENT "Drawing the icons (with the Linux build's zelks-icons)")
add_custom_target(zelks_icons DEPENDS ${icon_files})
