/*
 * Colours a dialog through its palette and lays a label across its top edge. The label is a child
 * of the dialog, which deletes it, so the returned pointer must not outlive the dialog.
 */
#include "accessories/banner.h"

#include "common/twips.h"

#include <QDialog>
#include <QLabel>

QLabel* addBanner(QDialog* dialog, const QString& caption, const QColor& dialogColour, const QColor& bannerColour,
                  const QColor& captionColour, int heightTwips)
{
    dialog->setAutoFillBackground(true);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, dialogColour);
    dialog->setPalette(palette);

    auto* banner = new QLabel(caption, dialog);
    banner->setObjectName(QStringLiteral("Label1"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setAutoFillBackground(true);
    QPalette colours = banner->palette();
    colours.setColor(QPalette::Window, bannerColour);
    colours.setColor(QPalette::WindowText, captionColour);
    banner->setPalette(colours);
    QFont font = banner->font();
    font.setPointSizeF(scaledPoints(12));
    font.setBold(true);
    font.setUnderline(true);
    banner->setFont(font);
    // The width is read once and no layout follows it, so the dialog needs its final size before
    // the call.
    banner->setGeometry(0, 0, dialog->width(), px(heightTwips));
    return banner;
}
