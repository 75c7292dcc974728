#pragma once

#include <QColor>
#include <QString>

class QDialog;
class QLabel;

// The look the notebook and the manual viewer share: the dialog's background colour and a banner
// across its top (`Label1`, 12 point bold underlined, centred) of the given height in twips.
QLabel* addBanner(QDialog* dialog, const QString& caption, const QColor& dialogColour, const QColor& bannerColour,
                  const QColor& captionColour, int heightTwips);
