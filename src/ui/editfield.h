// What the spin boxes and the phase box share about the edit field inside them.
#pragma once

class QKeyEvent;
class QWidget;

namespace ui {

// With Alt or Meta held a key is a menu or system command, never a character: Qt's field would
// type the letter of Alt+X, where the platform the program was made for types nothing.
bool isCommandCharacter(const QKeyEvent& key);

// The field is what takes the focus, so a screen reader that reads the focused control hears the
// box's own name and description there too. The layout sets them after the box is made, so the
// boxes hand them on when they are shown.
void lendAccessibleName(const QWidget& box, QWidget& field);

} // namespace ui
