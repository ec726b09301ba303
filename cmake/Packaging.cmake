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

include(CPack)
