#pragma once

#include <QIcon>
#include <QStyle>

// The style's standard pictures for buttons, sharp on screens at 200 % and 300 % too.
namespace stylepictures {

// The style's picture `picture` for a button's 16-pixel picture. Where the style has it only at 16
// pixels (the open folder, the network drive and the file dialog's start of Qt's own pictures), the
// style's picture stays what a screen at 100 % shows, and screens at 200 % and 300 % get the same
// thing drawn at their pixels instead of the small picture scaled up.
QIcon sharp(const QStyle* style, QStyle::StandardPixmap picture);

} // namespace stylepictures
