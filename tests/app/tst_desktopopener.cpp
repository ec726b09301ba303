// The desktop's opener of a web address: which program it takes from the environment given, and
// that the program runs with that environment, not the one the program set for Qt. Each row puts
// its stand-in programs in a temporary folder that is the whole PATH.
#include "app/desktopopener.h"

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

class TstDesktopOpener : public QObject {
    Q_OBJECT

private slots:
    void command_data();
    void command();
    void openRunsWithTheEnvironmentGiven();
};

void TstDesktopOpener::command_data()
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

void TstDesktopOpener::command()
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

    const QStringList command = app::DesktopOpener::command(address, environment);
    if (expected.isEmpty()) {
        QCOMPARE(command, QStringList());
    } else {
        const QStringList whole { bin.filePath(expected),
            QString::fromLatin1(address.toEncoded()) };
        QCOMPARE(command, whole);
    }
}

void TstDesktopOpener::openRunsWithTheEnvironmentGiven()
{
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString log = bin.filePath(QStringLiteral("opened.log"));
    QVERIFY(writeStandIn(bin.path(), QStringLiteral("xdg-open"), log));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), bin.path() + QStringLiteral(":/usr/bin:/bin"));
    environment.insert(QStringLiteral("MARK"), QStringLiteral("from the start"));
    // What the program sets for Qt in its own environment stays out of the opener's.
    qputenv("SET_FOR_QT", "1");

    app::DesktopOpener opener(environment);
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

QTEST_GUILESS_MAIN(TstDesktopOpener)
#include "tst_desktopopener.moc"
