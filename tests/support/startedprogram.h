// The program an end-to-end test drives, started the one way they all start it: on the display
// the environment names, with a home folder of the test's own, and killed when the test is done
// with it, so that a check failing half-way leaves no program behind.
#pragma once

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

class StartedProgram : public QProcess {
public:
    StartedProgram() = default;
    ~StartedProgram() override { stop(); }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Starts executable with environment, home (made where missing) as its home folder and
    // neither of the user's own folders for settings and data (XDG_CONFIG_HOME, XDG_DATA_HOME);
    // false, with errorString() saying why, when it did not start.
    bool startWithOwnHome(const QString& executable, QProcessEnvironment environment,
        const QString& home, const QStringList& arguments = {})
    {
        if (!QDir().mkpath(home)) {
            setErrorString(QStringLiteral("cannot make the home folder ") + home);
            return false;
        }
        environment.insert(QStringLiteral("HOME"), home);
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        setProcessEnvironment(environment);
        start(executable, arguments);
        return waitForStarted();
    }

    // Kills the program if it still runs and waits for its end.
    void stop()
    {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished();
        }
    }
};

} // namespace testsupport
