// The fonts the window's layout names and the installed fonts that stand in for them.
#pragma once

namespace ui {

// Makes "MS Sans Serif" and "Arial" resolve to Liberation Sans and "Times New Roman" to Liberation
// Serif, whatever other fonts are installed. They have the widths of Arial and Times New Roman, the
// fonts the layout's sizes were measured in: the 8-point font is 11 pixels high, every caption
// fits the place the layout gives it, and the about text breaks its lines where the layout does.
// Call before the first window is built.
void pinFontSubstitutions();

} // namespace ui
