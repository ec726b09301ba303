// What the program takes from the desktop session it starts in, and what it sets for Qt where the
// session lacks a part. The program starts nothing and writes nothing of its own: where no session
// bus is named, Qt's D-Bus use would otherwise auto-launch a bus daemon (with a file under the
// home folder); where there is no usable runtime folder, Qt would create one under /tmp. The
// programs the program starts (the desktop's opener of the web address) get the environment as it
// was at the start, without these settings.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace app {

// What the program sets in its own environment before the application object is made.
struct SessionSettings {
    // DBUS_SESSION_BUS_ADDRESS is set to an address libdbus cannot connect to, so that nothing
    // auto-launches a bus: no bus is named and no user bus listens in the runtime folder.
    bool busDisabled = false;
    // TMPDIR is set to a path below which Qt can create no fallback runtime folder: the runtime
    // folder named is missing, not a folder, not the user's, or open to others.
    bool runtimeFolderStandIn = false;
    // XDG_RUNTIME_DIR is removed: it names nothing, and Qt would create the folder.
    bool runtimeFolderForgotten = false;

    bool operator==(const SessionSettings&) const = default;
};

// Decides from the environment given and the file system what the program sets.
SessionSettings sessionSettings(const QProcessEnvironment& environment);

// Keeps the start environment, applies sessionSettings() of it to the process and quietens Qt's
// messages about the runtime folder it cannot create. Once, before the application object.
void settleSessionEnvironment();

// The environment the program was started with (the current one when nothing was settled).
QProcessEnvironment startEnvironment();

// Whether a Qt message only reports that Qt found no runtime folder where the program kept it
// from creating one.
bool isRuntimeFolderMessage(const QString& text);

} // namespace app
