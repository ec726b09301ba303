/*
 * Builds a command line for an address by searching the PATH of the stored environment, and starts
 * it as a detached process with that same environment. After handleWebAddresses has run,
 * QDesktopServices passes http and https addresses to open, and the destructor withdraws that
 * registration.
 */
#include "app/desktopopener.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

namespace app {

namespace {

constexpr const char* webSchemes[] = { "http", "https" };

QString findOnPath(const QString& name, const QStringList& path)
{
    // With neither DEFAULT_BROWSER nor BROWSER set, the name arrives here empty and counts as not
    // found.
    if (name.isEmpty())
        return {};
    return QStandardPaths::findExecutable(name, path);
}

} // namespace

DesktopOpener::DesktopOpener(QProcessEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
}

DesktopOpener::~DesktopOpener()
{
    // An opener that never registered must leave the handlers alone, or it would remove one that
    // another object had set.
    if (m_handling)
        for (const char* scheme : webSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

QStringList DesktopOpener::command(const QUrl& address, const QProcessEnvironment& environment)
{
    const QStringList path = environment.value(QStringLiteral("PATH"))
                                 .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    QString browser = environment.value(QStringLiteral("DEFAULT_BROWSER"));
    if (browser.isEmpty())
        browser = environment.value(QStringLiteral("BROWSER"));
    QString program = findOnPath(QStringLiteral("xdg-open"), path);
    if (program.isEmpty())
        program = findOnPath(browser, path);
    // The order is the preference: the first name found ends the search, and nothing here is
    // looked up if xdg-open or the named browser was found.
    for (const char* known : { "x-www-browser", "google-chrome", "firefox", "mozilla", "opera" }) {
        if (!program.isEmpty())
            break;
        program = findOnPath(QString::fromLatin1(known), path);
    }
    if (program.isEmpty())
        return {};
    // The encoded form is pure ASCII, so the Latin-1 conversion loses nothing.
    return { program, QString::fromLatin1(address.toEncoded()) };
}

void DesktopOpener::handleWebAddresses()
{
    // The slot is found by its name at run time, so renaming open would break this without a
    // compile error.
    for (const char* scheme : webSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    m_handling = true;
}

bool DesktopOpener::open(const QUrl& address)
{
    QStringList arguments = command(address, m_environment);
    if (arguments.isEmpty())
        return false;
    QProcess opener;
    // takeFirst also removes the program from the list, leaving the address as the only argument.
    opener.setProgram(arguments.takeFirst());
    opener.setArguments(arguments);
    opener.setProcessEnvironment(m_environment);
    opener.setStandardInputFile(QProcess::nullDevice());
    return opener.startDetached();
}

} // namespace app
