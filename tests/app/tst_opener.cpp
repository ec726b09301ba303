// The opener of a web address on Linux: which program it takes from the environment given, and
// that the program runs with the environment the program started with, not the one it set for
// Qt. Each row puts its stand-in programs in a temporary folder that is the whole PATH.
#include "app/opener.h"
#include "app/sessionenvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QUrl address(QStringLiteral("https://example.org/zelks?a=1&b=%D0%B6"));

// A program in folder that appends its arguments, one a line, and the variables named to log.
bool writeStandIn(const QString& folder, const QString& name, const QString& log = {})
{
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n");
    if (!log.isEmpty())
        file.write("{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; printf 'MARK=%s\\n' "
                   "\"${MARK-unset}\"; printf 'SET_FOR_QT=%s\\n' \"${SET_FOR_QT-unset}\"; } > '"
            + QFile::encodeName(log) + "'\n");
    file.close();
    return file.setPermissions(
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

class TstOpener : public QObject {
    Q_OBJECT

private slots:
    void command_data();
    void command();
    void openRunsWithTheStartEnvironment();
};

void TstOpener::command_data()
{
    QTest::addColumn<QStringList>("programs"); // stand-ins on the PATH
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<QString>("expected"); // the program taken, empty for none

    QTest::newRow("xdg-open first")
        << QStringList { "xdg-open", "firefox" } << QStringList { "BROWSER=firefox" } << "xdg-open";
    QTest::newRow("without xdg-open, the browser named")
        << QStringList { "mybrowser", "firefox" } << QStringList { "BROWSER=mybrowser" }
        << "mybrowser";
    QTest::newRow("DEFAULT_BROWSER before BROWSER")
        << QStringList { "one", "two" } << QStringList { "DEFAULT_BROWSER=two", "BROWSER=one" }
        << "two";
    QTest::newRow("a browser named that is not there")
        << QStringList { "x-www-browser" } << QStringList { "BROWSER=none-such" }
        << "x-www-browser";
    QTest::newRow("the system's browser before the others")
        << QStringList { "firefox", "x-www-browser" } << QStringList {} << "x-www-browser";
    QTest::newRow("a known browser last")
        << QStringList { "firefox" } << QStringList {} << "firefox";
    QTest::newRow("nothing to open with")
        << QStringList {} << QStringList { "BROWSER=" } << QString();
}

void TstOpener::command()
{
    QFETCH(QStringList, programs);
    QFETCH(QStringList, variables);
    QFETCH(QString, expected);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    for (const QString& program : programs)
        QVERIFY(writeStandIn(bin.path(), program));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), bin.path());
    for (const QString& variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));

    const QStringList command = app::Opener::command(address, environment);
    if (expected.isEmpty()) {
        QCOMPARE(command, QStringList());
    } else {
        const QStringList whole { bin.filePath(expected),
            QString::fromLatin1(address.toEncoded()) };
        QCOMPARE(command, whole);
    }
}

void TstOpener::openRunsWithTheStartEnvironment()
{
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString log = bin.filePath(QStringLiteral("opened.log"));
    QVERIFY(writeStandIn(bin.path(), QStringLiteral("xdg-open"), log));
    qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
    qputenv("MARK", "from the start");
    app::settleSessionEnvironment();
    // What the program sets for Qt in its own environment after the start stays out of the
    // opener's.
    qputenv("SET_FOR_QT", "1");

    app::Opener opener(nullptr);
    QVERIFY(opener.open(address));
    const auto lines = [&log] {
        QFile opened(log);
        return opened.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(opened.readAll()).split(u'\n', Qt::SkipEmptyParts)
            : QStringList();
    };
    // The stand-in writes its three lines at once when it is done.
    QTRY_COMPARE_WITH_TIMEOUT(lines().size(), 3, 10000);
    const QStringList expected { QString::fromLatin1(address.toEncoded()),
        QStringLiteral("MARK=from the start"), QStringLiteral("SET_FOR_QT=unset") };
    QCOMPARE(lines(), expected);
    qunsetenv("SET_FOR_QT");
}

QTEST_GUILESS_MAIN(TstOpener)
#include "tst_opener.moc"
