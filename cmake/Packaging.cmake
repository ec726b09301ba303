# The Debian package: cpack -G DEB in the build folder (see the README).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelks)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Зелки (zelks): две синусоиды и их сумма на одном графике")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Зелки показывают, как выглядит сигнал из двух синусоид: верхняя синусоида,
средняя со своими числом периодов, амплитудой и начальной фазой и под ними
их сумма, с осями, базовыми линиями и отметками периодов. Каждое изменение
числа, фазы или цвета в окне сразу перерисовывает картинку.

zelks-render рисует ту же картинку без окна, в файл PNG или SVG.
Лицензия: GPL-3.0-or-later.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZELKS_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; what they load at run time does not:
# Qt's platform plugins (xcb, wayland), the fonts the window names and libsndfile, which
# zelks-render loads at its first sound.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, libsndfile1")
# Without them the program still runs, with less: Qt's own texts in Russian, the window on a
# Wayland desktop without going through XWayland, and the about view's link opened in the browser
# (xdg-open; a minimal system has none).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A cross build (the arm64 one, cmake/aarch64-linux-gnu.cmake) names the package's architecture,
# and dpkg-shlibdeps finds the libraries the programs link in the root the build links against,
# and their packages in that root's dpkg database (ZELKS_DPKG_ADMINDIR, which scripts/arm64.sh
# makes with the root); the machine's own dpkg knows no arm64 package.
if(CMAKE_CROSSCOMPILING)
    set(ZELKS_DPKG_ADMINDIR "" CACHE PATH
        "The dpkg database of the packages in CMAKE_SYSROOT, for the package's dependencies")
    if(NOT ZELKS_DEBIAN_ARCHITECTURE OR NOT IS_DIRECTORY "${ZELKS_DPKG_ADMINDIR}")
        message(FATAL_ERROR "A cross build's package needs ZELKS_DEBIAN_ARCHITECTURE (the "
            "toolchain file's) and ZELKS_DPKG_ADMINDIR (scripts/dev.sh arm64 sets both)")
    endif()
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ZELKS_DEBIAN_ARCHITECTURE})
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_SYSROOT}/lib/${CMAKE_LIBRARY_ARCHITECTURE}
        ${CMAKE_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackCross.cmake)
    file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
        "set(ENV{DPKG_ADMINDIR} \"${ZELKS_DPKG_ADMINDIR}\")\n"
        "set(ENV{DEB_HOST_ARCH} ${ZELKS_DEBIAN_ARCHITECTURE})\n")
endif()

include(CPack)
