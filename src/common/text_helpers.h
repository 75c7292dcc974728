#pragma once

#include <QString>

// Removes blanks (spaces only) at both ends; tabs and other white space stay, as typed.
QString trimBlanks(const QString& text);

// Text handed to other programs (the clipboard, standard output) with the platform's line end:
// CR LF on Windows, LF elsewhere. Files keep CR LF.
QString platformLineEnds(const QString& text);
