// Whether the program has a screen to show its window on, and what it says when it has none.
#pragma once

namespace ui {

// True when Qt can be expected to find a display: an X11 or Wayland display is named, or a Qt
// platform is chosen explicitly (for instance offscreen).
bool displayAvailable();

// One line for the terminal, pointing to the program that draws the picture without a display.
const char* noDisplayMessage();

} // namespace ui
