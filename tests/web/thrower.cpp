// Linked into a test build of the page's program alone (zelks-thrower): once the window is up, a
// change of Amplitud2 runs a handler of the test's own, bound after the window's, that throws, as
// the desktop's error-box test does. The window's handler has drawn the new picture by then.
#include "ui/tspinedit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

namespace {

void bindThrower()
{
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* amplitude = window->findChild<ui::TSpinEdit*>(QStringLiteral("Amplitud2")))
                QObject::connect(amplitude, &ui::TSpinEdit::Change, amplitude,
                    [] { throw std::runtime_error("Деление на ноль"); });
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(bindThrower)
