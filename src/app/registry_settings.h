#pragma once

#include "app/program_info.h"
#include "app/program_values.h"

#include <cstdint>

class SettingsStore;

// Moves the persisted program-wide values to or from the per-user settings store:
// mode 0 loads, any other mode saves. Each value is read or written on its own; one
// that fails is skipped without a message.
void RegistrySettings(std::int16_t mode, ProgramValues& values, SettingsStore& store, const ProgramInfo& info,
                      const QString& programFolder);
