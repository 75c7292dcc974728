#pragma once

#include "common/twips.h"

#include <QString>

#include <cstdint>

// The values the whole program shares while it runs; positions are in twips
// (15 twips per logical pixel), and 0 or less means no position is stored.
struct ProgramValues {
    std::int16_t StartupChoice = 0; // 0 prefix finder, 1 locator map
    std::int32_t FinderTop = 0;
    std::int32_t FinderLeft = 0;
    std::int32_t MapTop = 0;
    std::int32_t MapLeft = 0;
    QString StartupArgument;         // consumed once by the first window
    std::int16_t ManualSelector = 0; // non-zero: prefix finder manual; 0: map manual
    std::int16_t WindowsFamily = 0;
    QString CurrentMap;
    QString PreviousMap;
};
