// What screen readers learn about the stand-in controls: Qt describes its own widgets, and the
// interfaces installed here describe ours. A ui::TSpinEdit is a spin box whose value, minimum and
// maximum can be read and whose value can be set, as a setting of the box does; a colour swatch
// is a button described by its hint and its colour, pressed as a click does; the site link is a
// link whose press opens the address; the plot area is a graphic. Names and descriptions come from
// the stored layout (accessibleName, accessibleDescription), the plot area's from its painter.
#pragma once

namespace ui {

// Installs the interfaces for the application; a second call does nothing.
void installAccessibility();

} // namespace ui
