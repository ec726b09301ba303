// An exception that escapes a handler: the standard error box shows its message, captioned with
// the application's title, and the program goes on; what the handler did before stays done.
#include "ui/tspinedit.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <stdexcept>

using windowtest::control;

Q_DECLARE_METATYPE(std::function<void()>)

class TstErrorBox : public windowtest::WindowTest {
    Q_OBJECT

private slots:
    void escapedException_data();
    void escapedException();
};

void TstErrorBox::escapedException_data()
{
    using Thrower = std::function<void()>;
    QTest::addColumn<Thrower>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("standard exception")
        << Thrower([] { throw std::runtime_error("Деление на ноль"); }) << "Деление на ноль";
    QTest::newRow("exception of another kind") << Thrower([] { throw 42; }) << "Неизвестная ошибка";
}

void TstErrorBox::escapedException()
{
    using Thrower = std::function<void()>;
    QFETCH(Thrower, fault);
    QFETCH(QString, message);

    // A handler of the test's own, bound after the window's: it runs when Amplitud2 changes,
    // after period1Change has drawn the new picture.
    auto* amplitude = control<ui::TSpinEdit>(m_form.get(), "Amplitud2");
    const QMetaObject::Connection faulty = connect(amplitude, &ui::TSpinEdit::Change, this, fault);

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    const auto answerTheBox = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return false;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons().size();
        QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        return true;
    };
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (answerTheBox())
            poll.stop();
    });
    poll.start(10);

    amplitude->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(title, QCoreApplication::applicationName());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("tst_errorbox"));
    QCOMPARE(text, message);
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);

    // What was done before the fault stays done, and the program goes on taking input.
    QCOMPARE(amplitude->Value(), 9);
    disconnect(faulty);
    // The offscreen platform has no window manager to give the activation back.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTRY_VERIFY(amplitude->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(amplitude->Value(), 10);
    QVERIFY(m_form->isVisible());
}

ZELKS_WINDOW_TEST_MAIN(TstErrorBox)
#include "tst_errorbox.moc"
