/*
 * Decides from environment variables alone, without opening a display, so it can run before any Qt
 * application object exists.
 */
#include "ui/displaycheck.h"

#include <QtGlobal>

namespace ui {

bool displayAvailable()
{
    // A variable set to an empty string counts as unset.
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

const char* noDisplayMessage()
{
    return "zelks: нет дисплея (не заданы DISPLAY и WAYLAND_DISPLAY), окно показать негде; "
           "картинку без дисплея рисует zelks-render\n";
}

} // namespace ui
