// The middle button in the about text, on an X server of the test's own (the offscreen platform
// has no primary selection): with no selection, with one whose owner has gone, with one held by
// the program itself or by another program (xclip), and with one that offers no text. Only real
// text goes in, at the click; the program goes on, and the text stays editable.
#include "support/xserver.h"
#include "ui/tmemo.h"
#include "windowtest.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>

using windowtest::control;

namespace {

// How the primary selection stands before the click.
enum class Selection {
    NeverSet, // a fresh server: no program ever owned it
    OwnerGone, // another program owned it and exited
    Ours, // set by the program itself
    OtherProgram, // held by a running xclip
    NoText, // held by a running xclip that offers an image only
};

} // namespace

Q_DECLARE_METATYPE(Selection)

class TstSelection : public windowtest::WindowTest {
    Q_OBJECT

public:
    explicit TstSelection(QString serverError)
        : m_serverError(std::move(serverError))
    {
    }

private slots:
    void initTestCase();
    void middleClick_data();
    void middleClick();

private:
    // Runs xclip with input on its standard input and waits for it (it serves in the background).
    bool xclip(const QStringList& arguments, const QByteArray& input, QByteArray* output = nullptr);
    // An xclip that was just started takes the selection over a moment later, later still on a
    // loaded machine: waits until a reader gets what it offers as target.
    bool selectionOffers(const QString& target, const QByteArray& expected);

    QString m_serverError;
};

void TstSelection::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP(qPrintable("no X server of the test's own: " + m_serverError));
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
}

bool TstSelection::xclip(const QStringList& arguments, const QByteArray& input, QByteArray* output)
{
    QProcess process;
    process.start(QStringLiteral("xclip"), arguments);
    if (!process.waitForStarted())
        return false;
    process.write(input);
    process.closeWriteChannel();
    const bool done = process.waitForFinished(10000) && process.exitCode() == 0;
    if (output)
        *output = process.readAllStandardOutput();
    return done;
}

bool TstSelection::selectionOffers(const QString& target, const QByteArray& expected)
{
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QTest::qWait(100)) {
        QByteArray offered;
        if (xclip({ "-selection", "primary", "-o", "-t", target }, {}, &offered)
            && offered == expected)
            return true;
    }
    return false;
}

void TstSelection::middleClick_data()
{
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<QString>("inserted");
    // First, while the server is fresh.
    // An xclip serves until the next owner takes the selection over; the last one ends with the
    // server.
    QTest::newRow("no selection ever") << Selection::NeverSet << "";
    QTest::newRow("its owner has gone") << Selection::OwnerGone << "";
    QTest::newRow("the program's own") << Selection::Ours << "abc";
    QTest::newRow("another program's") << Selection::OtherProgram << "Зелки";
    QTest::newRow("another program's, without text") << Selection::NoText << "";
}

void TstSelection::middleClick()
{
    QFETCH(Selection, selection);
    QFETCH(QString, inserted);
    const bool needsXclip = selection == Selection::OwnerGone
        || selection == Selection::OtherProgram || selection == Selection::NoText;
    if (needsXclip && QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        QSKIP("xclip is not installed; the set-up script installs it");
    const QStringList primary { "-selection", "primary" };
    switch (selection) {
    case Selection::NeverSet:
        break;
    case Selection::OwnerGone:
        // Serves one request, which the reader makes, and exits.
        QVERIFY(xclip(primary + QStringList { "-loops", "1" }, "gone"));
        QVERIFY(selectionOffers(QStringLiteral("STRING"), "gone"));
        break;
    case Selection::Ours:
        QGuiApplication::clipboard()->setText(inserted, QClipboard::Selection);
        break;
    case Selection::OtherProgram:
        QVERIFY(xclip(primary, inserted.toUtf8()));
        QVERIFY(selectionOffers(QStringLiteral("UTF8_STRING"), inserted.toUtf8()));
        break;
    case Selection::NoText:
        QVERIFY(xclip(primary + QStringList { "-t", "image/png" }, "\x89PNG\r\n\x1a\n"));
        QVERIFY(selectionOffers(QStringLiteral("image/png"), "\x89PNG\r\n\x1a\n"));
        break;
    }

    // The program learns from the server that it has lost the selection it held.
    QTest::qWait(200);

    m_form->N2Click();
    auto* memo = control<ui::TMemo>(m_form.get(), "Memo1");
    QVERIFY(memo->isVisible());
    const QString stored = memo->toPlainText();
    // At the very start of the text.
    const QPoint start = memo->cursorRect(QTextCursor(memo->document())).center();
    QTest::mouseClick(memo->viewport(), Qt::MiddleButton, {}, start);
    QCOMPARE(memo->toPlainText(), inserted + stored);
    // Still an editable text, the caret after what went in.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, start);
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClicks(memo, "z");
    QCOMPARE(memo->toPlainText(), "z" + inserted + stored);
}

int main(int argc, char** argv)
{
    // The server before the application, which connects to it.
    testx::XServer server;
    if (server.display().empty()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
    }
    app::GuardedApplication application(argc, argv);
    app::pinFontSubstitutions();
    TstSelection test(QString::fromStdString(server.error()));
    return QTest::qExec(&test, argc, argv);
}

#include "tst_selection.moc"
