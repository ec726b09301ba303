// The GUI tests run on Qt's offscreen platform, as CTest starts them; a test binary started by hand
// takes it too, unless QT_QPA_PLATFORM names another.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

// Call first in main, before the application object is made.
inline void defaultToOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace testsupport
