#pragma once

// Window places and sizes are given in twips: 15 twips to a logical pixel.
inline constexpr int TwipsPerPixel = 15;

// Twips to whole pixels (the rest is dropped).
constexpr int px(int twips) { return twips / TwipsPerPixel; }
