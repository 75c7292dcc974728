#pragma once

#include <QRect>

class QFont;

// Window places on the screen are given in twips: 15 twips to a logical pixel (1440 to an inch at
// 96 dots per inch). Stored window positions use this fixed measure, whatever the font.
inline constexpr int TwipsPerPixel = 15;

// A main window's size is given with its title bar and borders; the client area is this much smaller.
inline constexpr int NonClientWidthTwips = 80;
inline constexpr int NonClientHeightTwips = 470;

// The forms' places and sizes were made for a small dialog font; at a larger interface font the
// windows are laid out larger by the layout factor, as dialog units grow with their font: the
// font's average character width and its height, each against the reference font's, the larger
// of the two ratios, never below 1. See twips.cpp for the reference.
double layoutScaleFor(const QFont& font);
// The layout factor of the application font (QGuiApplication::font()).
double layoutScale();

// Twips of a form to whole pixels of the layout at the layout factor; at a factor of 1 these are
// 15 twips to a pixel (the rest is dropped), above it they are rounded up.
int px(int twips);
// A length that a form gives in pixels (as drawn at a factor of 1), at the layout factor.
int scaled(int pixels);
// A point size given on a form, at the layout factor.
double scaledPoints(double points);

// A control's place on a form, given in twips, in pixels of the layout.
QRect twipsRect(int left, int top, int width, int height);
// A control's place on a form, given in pixels at a factor of 1, in pixels of the layout.
QRect scaledRect(int left, int top, int width, int height);
