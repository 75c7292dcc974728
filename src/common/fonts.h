#pragma once

class QFont;

// The windows ask for "MS Sans Serif" and "Courier New", which Linux desktops know under
// other names; this maps them onto the metric-compatible fonts that are installed.
void installFontSubstitutes();

// The windows' own font: "MS Sans Serif" 8.25 points, the size the forms' places were made for.
QFont dialogFont();
// The fixed-pitch font of the output boxes and the manual: "Courier New" at `points`.
QFont fixedPitchFont(double points);
