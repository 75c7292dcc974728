#pragma once

#include <QString>

// The operating system's system-information program as a program path to start without
// arguments; empty when there is none. One implementation per platform.
QString systemInfoProgram();
