// Linked into a test build of the page's program alone (zelks-thrower): once the window is up, a
// change of Amplitud2 runs a handler of the test's own, bound after the window's, that throws, as
// the desktop's error-box test does. The window's handler has drawn the new picture by then.
// Also, once, the window's resize to more than 560 pixels wide throws, so that the error box comes
// up in the middle of a drag of the frame.
#include "ui/tspinedit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

namespace {

class ThrowOnceWhenWide : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && !m_thrown
            && static_cast<QResizeEvent*>(event)->size().width() > 560) {
            m_thrown = true;
            throw std::runtime_error("Деление на ноль");
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_thrown = false;
};

void bindThrower()
{
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* amplitude = window->findChild<ui::TSpinEdit*>(QStringLiteral("Amplitud2"))) {
                QObject::connect(amplitude, &ui::TSpinEdit::Change, amplitude,
                    [] { throw std::runtime_error("Деление на ноль"); });
                window->installEventFilter(new ThrowOnceWhenWide(window));
            }
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(bindThrower)
