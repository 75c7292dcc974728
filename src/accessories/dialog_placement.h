#pragma once

class QWidget;

// Places `window` over the middle of `owner`, kept inside the owner's screen; in the middle of
// the screen when there is no owner.
void centreOnOwner(QWidget* window, QWidget* owner);
