#pragma once

class QWidget;

// Moves a top-level window to the middle of the available area of its screen: where
// a main window stands when no position of its own is stored.
void centreOnScreen(QWidget* window);
