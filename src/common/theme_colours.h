#pragma once

#include <QColor>

class QWidget;

// Fixed colours that stay readable under any theme. A fixed background always comes with its text
// colour, so the pair is the one the window was made with whatever the desktop's palette; a fixed
// text colour on the window's own background keeps its colour while it is readable there and takes
// a lighter (or darker) variant of its hue where it is not, as on a dark palette.
namespace themecolours {

// The least contrast a text must have against what it stands on (WCAG AA for normal text).
inline constexpr double MinimumContrast = 4.5;

// The WCAG relative luminance of a colour (0 black … 1 white).
double relativeLuminance(const QColor& colour);
// The WCAG contrast ratio of two colours (1 … 21), the same whichever comes first.
double contrastRatio(const QColor& a, const QColor& b);

// `wanted` when it reaches MinimumContrast on `background`; otherwise the nearest variant of the
// same hue, lighter on a dark background and darker on a light one, that reaches it.
QColor readableOn(const QColor& wanted, const QColor& background);

// A box (line edit, text box, combo box) with a fixed background and the text colour made for it.
void setBoxColours(QWidget* box, const QColor& background, const QColor& text);
// A control's text colour: `wanted` where it reads on the background it stands on (a label's and a
// frame caption's window colour, a box's base, a button), else its readable variant there. A
// disabled control keeps the style's greyed text.
void setTextColour(QWidget* widget, const QColor& wanted);

// The system 3D-light colour as the style's light standard palette gives it, whatever the desktop's
// palette: a box with this fixed background takes black text.
QColor threeDLight();

} // namespace themecolours
