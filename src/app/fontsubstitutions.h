// The fonts the window's layout names and the installed fonts that stand in for them.
#pragma once

namespace app {

// Makes "MS Sans Serif" and "Arial" resolve to Liberation Sans and "Times New Roman" to Liberation
// Serif, whatever other fonts are installed: for this process alone, nothing written, the regular
// faces are added again under those names too (fontconfig's application fonts, with scan rules
// given from memory), or where that cannot be, Qt's font substitutions stand in. They have the
// widths of Arial and Times New Roman, the fonts the layout's sizes were measured in: the 8-point
// font is 11 pixels high, every caption fits the place the layout gives it, and the about text
// breaks its lines where the layout does. Call after the application object is made and before any
// font is used.
void pinFontSubstitutions();

} // namespace app
