#pragma once

// The windows ask for "MS Sans Serif" and "Courier New", which Linux desktops know under
// other names; this maps them onto the metric-compatible fonts that are installed.
void InstallFontSubstitutes();
