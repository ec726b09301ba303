// The Qt platforms the start will try, and the start's decision on a Wayland display that
// libwayland cannot find. Each row sets the variables it names and clears the others; the
// decision's rows find a stand-in Wayland plugin in a folder of their own.
#include "app/platformorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks platformsToTry, waylandDisplayFindable and settleWaylandStart from tables of rows. The
// functions get at most the command line's platform as an argument and read the rest from the
// process's own environment, so that environment is the state the tests share. Each test therefore
// calls setOnly before the function it checks, and cleanup empties the same variables after every
// row. The decision test also reads QT_QPA_PLATFORM back, since settleWaylandStart answers partly
// by changing it.
Q_DECLARE_METATYPE(app::WaylandStart)

namespace {

using Variables = QList<QPair<QByteArray, QByteArray>>;

// A variable that a row sets must be listed here too, or its value would survive into the rows
// after it.
const QByteArray names[] = { "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR",
    "XDG_SESSION_TYPE", "QT_QPA_PLATFORM", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_PLUGIN_PATH" };

// Clearing comes before setting, so neither the desktop the tests run in nor an earlier row can
// sway the result. An empty list only clears.
void setOnly(const Variables& variables)
{
    for (const QByteArray& name : names)
        qunsetenv(name.constData());
    for (const auto& [name, value] : variables)
        qputenv(name.constData(), value);
}

// As a QStringList the result can be compared with the fetched column, and a mismatch is reported
// by its index and values.
QStringList listed(const std::vector<std::string>& platforms)
{
    QStringList list;
    for (const std::string& platform : platforms)
        list << QString::fromStdString(platform);
    return list;
}

} // namespace

class TstPlatformOrder : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this after each row, a failed one as well, so no row leaves its variables
    // behind.
    void cleanup() { setOnly({}); }
    void platformsToTry_data();
    void platformsToTry();
    void waylandDisplayFindable_data();
    void waylandDisplayFindable();
    void settleWaylandStart_data();
    void settleWaylandStart();
};

void TstPlatformOrder::platformsToTry_data()
{
    QTest::addColumn<Variables>("variables");
    QTest::addColumn<QString>("option"); // the command line's -platform; "-" for none
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing named: X, Qt's default") << Variables {} << "-" << QStringList { "xcb" };
    QTest::newRow("an X display") << Variables { { "DISPLAY", ":1" } } << "-"
                                  << QStringList { "xcb" };
    QTest::newRow("a Wayland display: Wayland, then X")
        << Variables { { "WAYLAND_DISPLAY", "wayland-0" }, { "DISPLAY", ":1" } } << "-"
        << QStringList { "wayland", "xcb" };
    // The session type alone puts Wayland first, even though no display is named.
    QTest::newRow("a Wayland session without a display named")
        << Variables { { "XDG_SESSION_TYPE", "wayland" } } << "-"
        << QStringList { "wayland", "xcb" };
    QTest::newRow("an X session") << Variables { { "XDG_SESSION_TYPE", "x11" } } << "-"
                                  << QStringList { "xcb" };
    // The value is split at the semicolons and replaces the session's order altogether:
    // WAYLAND_DISPLAY is set here, yet wayland is not in the result.
    QTest::newRow("QT_QPA_PLATFORM over the session")
        << Variables { { "WAYLAND_DISPLAY", "wayland-0" }, { "QT_QPA_PLATFORM", "xcb;offscreen" } }
        << "-" << QStringList { "xcb", "offscreen" };
    // What follows the colon stays part of the entry, so the whole text comes back as one
    // platform.
    QTest::newRow("the command line over QT_QPA_PLATFORM")
        << Variables { { "QT_QPA_PLATFORM", "xcb" } } << "wayland-egl:some=1"
        << QStringList { "wayland-egl:some=1" };
    // Split at the semicolons this gives five pieces, three of them empty; the two names keep
    // their order.
    QTest::newRow("empty entries left out") << Variables { { "QT_QPA_PLATFORM", ";wayland;;xcb;" } }
                                            << "-" << QStringList { "wayland", "xcb" };
}

void TstPlatformOrder::platformsToTry()
{
    QFETCH(Variables, variables);
    QFETCH(QString, option);
    QFETCH(QStringList, expected);
    setOnly(variables);
    // Has to outlive the optional below, whose string_view only points into this string.
    const std::string given = option.toStdString();
    // Only a lone dash becomes nullopt; an empty option would be passed on as an empty string.
    const std::optional<std::string_view> platform
        = option == u'-' ? std::nullopt : std::optional<std::string_view>(given);
    QCOMPARE(listed(app::platformsToTry(platform)), expected);
}

void TstPlatformOrder::waylandDisplayFindable_data()
{
    QTest::addColumn<Variables>("variables");
    QTest::addColumn<bool>("findable");
    QTest::newRow("a name, no runtime folder")
        << Variables { { "WAYLAND_DISPLAY", "wayland-0" } } << false;
    QTest::newRow("no name, no runtime folder") << Variables {} << false;
    QTest::newRow("a name in a runtime folder") << Variables { { "WAYLAND_DISPLAY", "wayland-0" },
        { "XDG_RUNTIME_DIR", "/run/user/0" } } << true;
    // The same display name as in the row above, but a runtime folder that is not an absolute path
    // does not count.
    QTest::newRow("a relative runtime folder")
        << Variables { { "WAYLAND_DISPLAY", "wayland-0" }, { "XDG_RUNTIME_DIR", "run" } } << false;
    // A display given as a full path needs no runtime folder.
    QTest::newRow("an absolute path")
        << Variables { { "WAYLAND_DISPLAY", "/tmp/wayland-0" } } << true;
    // WAYLAND_SOCKET carries the number of a connection already open, so neither a name nor a
    // folder is needed.
    QTest::newRow("a socket handed over") << Variables { { "WAYLAND_SOCKET", "3" } } << true;
}

void TstPlatformOrder::waylandDisplayFindable()
{
    QFETCH(Variables, variables);
    QFETCH(bool, findable);
    setOnly(variables);
    QCOMPARE(app::waylandDisplayFindable(), findable);
}

void TstPlatformOrder::settleWaylandStart_data()
{
    QTest::addColumn<Variables>("variables");
    QTest::addColumn<QString>("option"); // "-" for none
    QTest::addColumn<app::WaylandStart>("expected");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM afterwards

    using app::WaylandStart;
    QTest::newRow("X only") << Variables { { "DISPLAY", ":1" } } << "-" << WaylandStart::AsAsked
                            << QString();
    QTest::newRow("Wayland findable")
        << Variables { { "WAYLAND_DISPLAY", "w" }, { "XDG_RUNTIME_DIR", "/run/user/0" } } << "-"
        << WaylandStart::AsAsked << QString();
    // The order to try is wayland, xcb; with Wayland out of reach, xcb is what remains and is
    // written to QT_QPA_PLATFORM.
    QTest::newRow("Wayland unfindable, then X")
        << Variables { { "WAYLAND_DISPLAY", "w" }, { "DISPLAY", ":1" } } << "-"
        << WaylandStart::WithoutWayland << "xcb";
    // Both Wayland entries are dropped, wayland-egl as well as wayland, which leaves offscreen.
    QTest::newRow("Wayland unfindable, then what QT_QPA_PLATFORM names") << Variables {
        { "WAYLAND_DISPLAY", "w" }, { "QT_QPA_PLATFORM", "wayland-egl;wayland;offscreen" }
    } << "-" << WaylandStart::WithoutWayland << "offscreen";
    // Dropping wayland would leave nothing to try, so the answer is Impossible and the variable
    // keeps its value.
    QTest::newRow("only Wayland, unfindable")
        << Variables { { "WAYLAND_DISPLAY", "w" }, { "QT_QPA_PLATFORM", "wayland" } } << "-"
        << WaylandStart::Impossible << "wayland";
    QTest::newRow("only Wayland on the command line, unfindable")
        << Variables { { "WAYLAND_DISPLAY", "w" } } << "wayland" << WaylandStart::Impossible
        << QString();
    // The display is as unfindable as in the row above, but xcb follows in the order given, so the
    // start goes ahead as asked and QT_QPA_PLATFORM is not written.
    QTest::newRow("an order on the command line stays")
        << Variables { { "WAYLAND_DISPLAY", "w" } } << "wayland;xcb" << WaylandStart::AsAsked
        << QString();
}

void TstPlatformOrder::settleWaylandStart()
{
    QFETCH(Variables, variables);
    QFETCH(QString, option);
    QFETCH(app::WaylandStart, expected);
    QFETCH(QString, platform);
    QTemporaryDir plugins;
    QVERIFY(plugins.isValid());
    // An empty file is enough, as the check of waylandPluginInstalled below confirms.
    QFile plugin(plugins.filePath(QStringLiteral("libqwayland-generic.so")));
    QVERIFY(plugin.open(QIODevice::WriteOnly));
    plugin.close();
    // Added to the row's own list because setOnly clears this variable along with the others; set
    // separately before that call, it would be lost.
    variables << qMakePair(QByteArray("QT_QPA_PLATFORM_PLUGIN_PATH"), plugins.path().toLocal8Bit());
    setOnly(variables);
    QVERIFY(app::waylandPluginInstalled());

    const std::string given = option.toStdString();
    const std::optional<std::string_view> platformOption
        = option == u'-' ? std::nullopt : std::optional<std::string_view>(given);
    QCOMPARE(app::settleWaylandStart(platformOption), expected);
    // An unset variable reads as an empty string, which is what the rows with an empty platform
    // expect.
    QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), platform);
}

// Without a GUI application no platform plugin is loaded for the test itself, so the variables the
// rows set cannot stop it from starting.
QTEST_GUILESS_MAIN(TstPlatformOrder)
#include "tst_platformorder.moc"
