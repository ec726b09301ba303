/*
 * Opens an address on Linux by choosing a program from the PATH and starting it detached. The
 * environment the program was started with serves both for the search and for the new process, so
 * changes made later for Qt do not reach the browser.
 */
#include "app/opener.h"
#include "app/sessionenvironment.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace app {

namespace {

QString findOnPath(const QString& name, const QStringList& path)
{
    if (name.isEmpty())
        return {};
    return QStandardPaths::findExecutable(name, path);
}

} // namespace

QStringList Opener::command(const QUrl& address, const QProcessEnvironment& environment)
{
    const QStringList path = environment.value(QStringLiteral("PATH"))
                                 .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // DEFAULT_BROWSER outranks BROWSER, and both matter only when xdg-open is not found.
    QString browser = environment.value(QStringLiteral("DEFAULT_BROWSER"));
    if (browser.isEmpty())
        browser = environment.value(QStringLiteral("BROWSER"));
    QString program = findOnPath(QStringLiteral("xdg-open"), path);
    if (program.isEmpty())
        program = findOnPath(browser, path);
    // These names are a last resort, tried in order until one is found.
    for (const char* known : { "x-www-browser", "google-chrome", "firefox", "mozilla", "opera" }) {
        if (!program.isEmpty())
            break;
        program = findOnPath(QString::fromLatin1(known), path);
    }
    if (program.isEmpty())
        return {};
    // For example, /usr/bin/xdg-open followed by the percent-encoded address, which is ASCII and
    // so survives the Latin-1 conversion.
    return { program, QString::fromLatin1(address.toEncoded()) };
}

bool Opener::open(const QUrl& address)
{
    const QProcessEnvironment environment = startEnvironment();
    QStringList arguments = command(address, environment);
    if (arguments.isEmpty())
        return false;
    QProcess opener;
    opener.setProgram(arguments.takeFirst());
    opener.setArguments(arguments);
    opener.setProcessEnvironment(environment);
    opener.setStandardInputFile(QProcess::nullDevice());
    // True means that the process started, not that a page was shown; being detached, it outlives
    // the local QProcess.
    return opener.startDetached();
}

} // namespace app
