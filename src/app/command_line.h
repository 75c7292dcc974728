#pragma once

#include "common/text_helpers.h"

#include <QString>
#include <QStringList>

#include <cstdint>

enum class FirstWindow { Finder, Map };

struct StartupDecision {
    FirstWindow window = FirstWindow::Finder;
    QString startupArgument;
};

// The argument text A: the program's arguments joined by single blanks.
QString argumentText(const QStringList& arguments);

// Which main window opens first and what it is handed. An empty A follows the stored
// choice (1 the map, anything else the prefix finder); up to 8 characters is a search
// argument for the prefix finder; 9 or more: "/RUNLOC" or "/RUNPRE" in any case chooses
// the window and the rest from the 8th character, upper-cased and trimmed, is the
// argument. Any other long argument is the prefix finder's argument as a whole, as /RUNPRE
// would hand it over (upper-cased and trimmed); an unknown stored choice opens the prefix finder.
StartupDecision decideStartup(const QString& argumentText, std::int16_t startupChoice);
