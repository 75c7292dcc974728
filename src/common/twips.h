#pragma once

#include <QRect>

// Window places and sizes are given in twips: 15 twips to a logical pixel.
inline constexpr int TwipsPerPixel = 15;

// Twips to whole pixels (the rest is dropped).
constexpr int px(int twips) { return twips / TwipsPerPixel; }

// A main window's size is given with its title bar and borders; the client area is this much smaller.
inline constexpr int NonClientWidthTwips = 80;
inline constexpr int NonClientHeightTwips = 470;

// A control's place on a form, given in twips, in pixels.
inline QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }
