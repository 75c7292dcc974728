#pragma once

#include "app/program_info.h"
#include "app/program_values.h"

class SettingsStore;

// The program-wide values kept in the per-user settings store between runs. Each value is read or
// written on its own; one that fails is skipped without a message.
namespace programvalues {

// Reads the stored values into `values`. A missing value reads as empty text, which is the number 0;
// a value that cannot be read leaves the program-wide value as it was.
void load(ProgramValues& values, SettingsStore& store);
// Writes the values, after the program's own entry: its folder, version and executable name, which
// the program's other tools read to find it.
void save(const ProgramValues& values, SettingsStore& store, const ProgramInfo& info, const QString& programFolder);

} // namespace programvalues
