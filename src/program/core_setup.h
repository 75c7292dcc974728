#pragma once

#include <QString>
#include <QStringList>

class ProgramFolder;

// The part of the program's set-up that needs QtCore alone: the commands for scripts use it
// before (and without) any window system.

// The application's and organisation's names, which place the per-user data folder; also for the
// commands that run without a window (QCoreApplication only).
void nameApplication();

// The program's file name without its extension, from the running executable.
QString executableName();

// The running executable's path, known without an application object: the commands for scripts
// make none (it would set up the locale and an event dispatcher that they never use, a third of
// a lookup's start). The link /proc/self/exe where the system has it, else `argv0` made absolute.
QString runningExecutable(const char* argv0);

// Whether the program's arguments ask for the hidden prefix query ("DL/H1", "/RUNPRE DL/H1").
bool isHiddenQuery(const QStringList& arguments);

// Finishes a country update that was stopped on its way, before the country data is read; a
// problem is one line on standard error, headed by `exeName`.
void finishCountryUpdate(const ProgramFolder& folder, const QString& exeName);
