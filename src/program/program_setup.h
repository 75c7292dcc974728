#pragma once

// Names, version and font substitutes of the application; call once after the
// application object exists. The windows ask for "MS Sans Serif" and "Courier New",
// which Linux desktops know under other names.
void SetUpApplication();
