// The X server of an end-to-end test's own, started once its programs are known to be there: the
// server, or why the test cannot run on this machine (the reason it skips with); and the windows a
// program shows on it.
#pragma once

#include "support/runprogram.h"
#include "support/startedprogram.h"
#include "support/xserver.h"

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTest>
#include <initializer_list>
#include <memory>

namespace testsupport {

// Empty when server holds a running Xvfb; otherwise the program that is missing or why Xvfb
// could not start.
inline QString startOwnXServer(
    std::initializer_list<const char*> programs, std::unique_ptr<testx::XServer>& server)
{
    if (const QString missing = missingProgram(programs); !missing.isEmpty())
        return missing + QStringLiteral(" is not installed; the set-up script installs it");
    server = std::make_unique<testx::XServer>();
    if (server->display().empty())
        return QStringLiteral("Xvfb cannot start here: ") + QString::fromStdString(server->error());
    return {};
}

// The ids of the windows that process pid has mapped on the display of environment, as xdotool
// finds them by the process (a search by name would depend on the locale xdotool runs in).
inline QByteArrayList mappedWindows(qint64 pid, const QProcessEnvironment& environment)
{
    QByteArrayList ids = runProgram(QStringLiteral("xdotool"),
        { "search", "--onlyvisible", "--pid", QString::number(pid) }, environment)
                             .trimmed()
                             .split('\n');
    ids.removeAll(QByteArray());
    return ids;
}

// Starts openbox in windowManager on the display of environment, with home as its home folder,
// and waits until it manages the display: it has set its supporting window on the root. A loaded
// machine (the sanitizer build, tests running side by side) can keep it busy for tens of seconds.
// False when it did not start.
inline bool startOpenbox(
    StartedProgram& windowManager, const QProcessEnvironment& environment, const QString& home)
{
    if (!windowManager.startWithOwnHome(QStringLiteral("openbox"), environment, home))
        return false;
    for (QDeadlineTimer deadline(90000); !deadline.hasExpired(); QTest::qWait(200))
        if (runProgram(
                QStringLiteral("xprop"), { "-root", "_NET_SUPPORTING_WM_CHECK" }, environment)
                .contains("window id"))
            return true;
    return false;
}

// The first window program has mapped on the display of environment, waiting a minute at most;
// empty when none appeared.
inline QString firstMappedWindow(const QProcess& program, const QProcessEnvironment& environment)
{
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QTest::qWait(200))
        if (const QByteArrayList ids = mappedWindows(program.processId(), environment);
            !ids.isEmpty())
            return QString::fromLatin1(ids.first());
    return {};
}

// The place and size of window on the display of environment, as xdotool reports them: the
// client area, without the window manager's frame.
inline QRect windowGeometry(const QString& window, const QProcessEnvironment& environment)
{
    QHash<QByteArray, int> values;
    for (const QByteArray& line : runProgram(
             QStringLiteral("xdotool"), { "getwindowgeometry", "--shell", window }, environment)
                                      .split('\n'))
        if (const int equals = line.indexOf('='); equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1).toInt());
    return { values["X"], values["Y"], values["WIDTH"], values["HEIGHT"] };
}

} // namespace testsupport
