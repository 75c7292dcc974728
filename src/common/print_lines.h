#pragma once

#include <QFont>
#include <QStringList>

class QPrinter;

// Prints `lines` in `font` on `printer`, top to bottom, starting a new page when one is full,
// and ends the document. False when the printer cannot begin, start a page or finish.
bool printLines(QPrinter& printer, const QStringList& lines, const QFont& font);
