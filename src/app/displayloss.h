// The program's handler of Qt's messages for the whole run: they reach stderr as Qt's own handler
// formats them, but in the terminal's charset; and when the connection to the display breaks (the
// X server or the Wayland compositor went away), where Qt would print its English line and end the
// program, one Russian line is printed and the program ends at once with exit code 1, as Qt would
// end it: nothing of the window can be run down without its display.
#pragma once

class QString;

namespace app {

// Installs the handler; first, so that the filters installed after it pass Qt's messages on to it.
void reportDisplayLoss();

// Ends the program with the display's line if message is Qt's word that the connection broke.
void endOnDisplayLoss(const QString& message);

} // namespace app
