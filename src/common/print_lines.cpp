/*
 * Draws text lines down printer pages by baseline, opening a new page before a line would
 * overflow.
 */
#include "common/print_lines.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

bool printLines(QPrinter& printer, const QStringList& lines, const QFont& font)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setFont(font);
    // Measured for the printer, whose resolution sets the distances.
    const QFontMetrics metrics(painter.font(), &printer);
    const QRect page = painter.viewport();
    int y = metrics.ascent();
    for (const QString& line : lines) {
        // With descent 3 and height 96, a baseline at 94 would reach 97, so that line moves on.
        if (y + metrics.descent() > page.height()) {
            if (!printer.newPage()) {
                painter.end();
                return false;
            }
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
    return painter.end();
}
