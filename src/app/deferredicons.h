// The menu bar's extension button (the arrow that offers the menus a too narrow bar cannot show)
// takes its icon from the style when the menu bar is built. Reading that icon is the one image
// read at start-up besides the window's own, and Qt's image reading loads every image format
// plugin to ask it about the file. The style installed here hands out an icon that reads the
// real one the first time it is painted, which a window wide enough for its menus never does.
#pragma once

class QStyle;

namespace app {

// Makes the application's style the style it would have, but for that one deferred icon. Call
// after the application object is made and before the first window is built.
void deferExtensionButtonIcon();

// The style deferExtensionButtonIcon installs, over base, which it takes over.
QStyle* deferringStyle(QStyle* base);

} // namespace app
