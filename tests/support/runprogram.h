// Running a program (zelks, zelks-render, or a helper such as xdotool, import, xclip) from a test
// to its end, in an environment without a display where it must not need one, and comparing
// screenshots by their pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace testsupport {

// The test's own environment without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM: no display
// is named and no Qt platform chosen.
inline QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// withoutDisplay() with DISPLAY naming display: a program run in it shows its window on that X
// server and nowhere else.
inline QProcessEnvironment onDisplay(const QString& display)
{
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("DISPLAY"), display);
    return environment;
}

// The first of the programs a test needs that is not on the PATH, or an empty string; the test
// skips with "<it> is not installed; the set-up script installs it".
inline QString missingProgram(std::initializer_list<const char*> programs)
{
    for (const char* program : programs)
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QString::fromLatin1(program);
    return {};
}

// What a program run to its end did.
struct Run {
    bool finished = false; // false: it ran past the time allowed and was killed
    bool crashed = false;
    int exitCode = -1; // -1 when it crashed or did not finish
    QByteArray out;
    QByteArray err;
};

// Starts program with arguments in process, which the caller has set up (environment, files,
// limits), and waits for its end at most timeoutMs; one that runs longer is killed, and its Run
// holds nothing but finished == false.
inline Run runToEnd(
    QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs = 30000)
{
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.finished = true;
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = run.crashed ? -1 : process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Runs program with arguments in environment, at most 30 s, and gives its standard output; the
// exit code (-1 for a crash or a kill) goes to exitCode when asked for.
inline QByteArray runProgram(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment, int* exitCode = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    const Run run = runToEnd(process, program, arguments);
    if (exitCode)
        *exitCode = run.exitCode;
    return run.out;
}

// How many pixels differ (screenshots carry a colour space that pictures written by the renderer
// do not, so the images are compared by their pixels); -1 for images of different sizes.
inline int differingPixels(const QImage& shown, const QImage& expected)
{
    if (shown.size() != expected.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += shown.pixel(x, y) != expected.pixel(x, y);
    return differing;
}

} // namespace testsupport
