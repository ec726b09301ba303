# What a program linked against a static Qt of the cache (Windows, the web) carries of Qt's: its
# Russian texts (qtbase_ru.qm of qt6-translations-l10n) at the place the built-in qt.conf gives Qt
# for its translations, that qt.conf, and the licence texts the Qt build gathered, with the version
# of Debian's source it was built from (ZELKS_QT_LICENCES, ZELKS_QT_SOURCE_VERSION, QT_VERSION).
#
#   zelks_static_qt(QT_CONF MADE_BY)    MADE_BY: the command that builds that Qt
macro(zelks_static_qt qt_conf made_by)
    find_file(ZELKS_QT_RUSSIAN qtbase_ru.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
        NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    get_filename_component(qt_translations ${ZELKS_QT_RUSSIAN} DIRECTORY)
    qt_add_resources(zelks qt_russian PREFIX /qt/translations BASE ${qt_translations}
        FILES ${ZELKS_QT_RUSSIAN})
    qt_add_resources(zelks qt_conf PREFIX /qt/etc BASE ${CMAKE_CURRENT_SOURCE_DIR} FILES ${qt_conf})

    set(ZELKS_QT_LICENCES ${QT6_INSTALL_PREFIX}/licenses)
    if(NOT EXISTS ${ZELKS_QT_LICENCES}/SOURCE)
        message(FATAL_ERROR "${ZELKS_QT_LICENCES} is missing: this Qt was not built by ${made_by}")
    endif()
    file(STRINGS ${ZELKS_QT_LICENCES}/SOURCE ZELKS_QT_SOURCE LIMIT_COUNT 1)
    string(REGEX REPLACE "^[^ ]+ " "" ZELKS_QT_SOURCE_VERSION "${ZELKS_QT_SOURCE}")
    set(QT_VERSION ${Qt6Core_VERSION})
endmacro()
