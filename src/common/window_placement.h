#pragma once

#include <cstdint>

class QWidget;

// Moves a top-level window to the middle of the available area of its screen: where
// a main window stands when no position of its own is stored.
void centreOnScreen(QWidget* window);

// Where a main window stands: the stored position (left and top in twips, 0 or less for none)
// is applied when the window loads and when it is activated, and the window's place is written
// back when it closes. Both main windows use it with their own pair of program-wide values.
class WindowPlacement {
public:
    WindowPlacement(QWidget* window, std::int32_t& leftTwips, std::int32_t& topTwips)
        : m_window(window), m_left(leftTwips), m_top(topTwips)
    {
    }

    // Loading: the stored position when both values are stored and the window would stand on a
    // screen there, else the middle of the screen.
    void restore() const;
    // Activation: each stored value puts the window back on its own axis (not off every screen).
    void returnToStored() const;
    // Closing: each coordinate above 0 is kept, in twips; nothing when the window is on no screen.
    void save() const;

private:
    QWidget* m_window;
    std::int32_t& m_left;
    std::int32_t& m_top;
};
