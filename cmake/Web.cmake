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

include(cmake/HostTools.cmake)
zelks_host_tools("The web build" "scripts/dev.sh web")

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
# loop inside a handler, which the browser allows only through asyncify: the loop's wait unwinds
# the stack back to the browser and winds it up again when an event comes. Only the functions that
# can be on the stack then are made to unwind (ASYNCIFY_ONLY, indirect calls taken as the list
# says): over the whole program asyncify makes the page 1.09 MB larger (gzipped), with the list
# 0.22 MB. They are whole classes and namespaces, from the stacks seen at the dialog's and the
# error box's wait when they were opened by a click, a tap, a key, an arrow's auto-repeat timer
# and a paint: the browser's event callbacks into Qt's web platform, Qt's delivery of
# window-system, timer and posted events to the widgets and through the application's notify
# (the error box is shown from there), the repaint, signals and slots, the widgets the window is
# made of, the dialogs' exec, the program's own classes, and the wrappers emscripten calls through
# (dynCall_*). A C++ exception's frames pass through JavaScript's invoke_* wrappers, which must
# be able to unwind too: they are added to Qt's list of the imports that can. The link stays at
# -Os: with -Oz (20 KB less) binaryen changes which functions the list's names find, and the
# colour dialog never came back.
set(asyncify_only
    dynCall_* emscripten::internal::* qstdweb::* QWasm* *QWindowSystemInterface*
    *QWindowSystemHelper* "std::__2::function<*>::operator()*"
    "std::__2::__function::__func<*>::operator()*"
    "std::__2::__function::__value_func<*>::operator()*"
    QEventDispatcherWasm::* QAbstractEventDispatcher::* QEventLoop::* QCoreApplication::*
    QCoreApplicationPrivate::* QGuiApplication::* QGuiApplicationPrivate::* QApplication::*
    QApplicationPrivate::* QObject::* QObjectPrivate::* QMetaObject::* QMetaMethod::*
    QMetaCallEvent::* QtPrivate::* QTimer::* QSingleShotTimer::* QWindow::* QWindowPrivate::*
    QWidgetWindow::* QWidget::* QWidgetPrivate::* QWidgetRepaintManager::* QFrame::* QLabel::*
    QLabelPrivate::* QAbstractButton::* QAbstractButtonPrivate::* QPushButton::* QToolButton::*
    QAbstractSpinBox::* QAbstractSpinBoxPrivate::* QSpinBox::* QSpinBoxPrivate::* QLineEdit::*
    QLineEditPrivate::* QWidgetLineControl::* QComboBox::* QComboBoxPrivate::* QGroupBox::*
    QMainWindow::* QStatusBar::* QMenu::* QMenuPrivate::* QMenuBar::* QMenuBarPrivate::* QAction::*
    QActionPrivate::* QShortcutMap::* QAbstractScrollArea::* QPlainTextEdit::* QDialog::*
    QMessageBox::* QColorDialog::* TForm1::* ui::* app::*
    "(anonymous namespace)::trampoline(void*)::*")
list(JOIN asyncify_only "\n" asyncify_only)
set(ZELKS_ASYNCIFY_ONLY ${PROJECT_BINARY_DIR}/asyncify-only.txt)
file(CONFIGURE OUTPUT ${ZELKS_ASYNCIFY_ONLY} CONTENT "${asyncify_only}\n" @ONLY)
get_target_property(qt_platform_link Qt6::Platform INTERFACE_LINK_OPTIONS)
set(qt_asyncify_imports "-sASYNCIFY_IMPORTS=qt_asyncify_suspend_js,qt_asyncify_resume_js")
if(NOT qt_platform_link MATCHES "${qt_asyncify_imports}")
    message(FATAL_ERROR "Qt's link options name no ${qt_asyncify_imports}: the asyncify list needs it")
endif()
string(REPLACE "${qt_asyncify_imports}" "${qt_asyncify_imports},invoke_*" qt_platform_link
    "${qt_platform_link}")
set_property(TARGET Qt6::Platform PROPERTY INTERFACE_LINK_OPTIONS "${qt_platform_link}")
set(ZELKS_PAGE_LINK_OPTIONS "SHELL:-s ASYNCIFY" "SHELL:-s ASYNCIFY_IGNORE_INDIRECT"
    "SHELL:-s ASYNCIFY_ONLY=@${ZELKS_ASYNCIFY_ONLY}" -Os "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s INCOMING_MODULE_JS_API=[qtContainerElements,preRun,postRun,onExit,onAbort,print,printErr,wasmBinary,locateFile,instantiateWasm,thisProgram,zelksWindowFrame,zelksEnded]")

# Links target as a program for the page, again when the asyncify list changes.
function(zelks_page_program target)
    target_link_options(${target} PRIVATE ${ZELKS_PAGE_LINK_OPTIONS})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ZELKS_ASYNCIFY_ONLY})
endfunction()

add_subdirectory(src)
if(ZELKS_BENCHMARKS)
    add_subdirectory(bench/web)
endif()

if(BUILD_TESTING)
    enable_testing()
    add_subdirectory(tests/web)
endif()
