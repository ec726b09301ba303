// Qt's own texts in Russian, like the rest of the program: the buttons and labels of the colour
// dialog, the context menu of every input, the standard buttons of the error box.
#pragma once

namespace app {

// Installs Qt's Russian translation (qtbase_ru.qm from Qt's translations folder) into the running
// application, whatever the user's locale. Where the file is missing Qt's texts stay English;
// that is no error and nothing is reported.
void loadQtTranslation();

} // namespace app
