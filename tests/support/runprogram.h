// Running a helper program (xdotool, import, xclip, zelks-render) from a test to its end, and
// comparing its screenshots by their pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

// Runs program with arguments in environment, at most 30 s, and gives its standard output; the
// exit code (-1 for a crash or a kill) goes to exitCode when asked for.
inline QByteArray runProgram(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment, int* exitCode = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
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
