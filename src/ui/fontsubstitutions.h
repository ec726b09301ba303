// The fonts the window's layout names and the installed fonts that stand in for them.
#pragma once

namespace ui {

// Makes "MS Sans Serif" and "Arial" resolve to DejaVu Sans and "Times New Roman" to DejaVu Serif,
// whatever other fonts are installed: with them the layout's 8-point font is 11 pixels high on a
// 13-pixel line, the metrics the layout is made for. Call before the first window is built.
void pinFontSubstitutions();

} // namespace ui
