#pragma once

#include <cstdio>
#include <cstdlib>

// A property that does not hold: say which, and end as libFuzzer expects of a finding.
#define CHECK(condition)                                                                                               \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "property failed: %s (line %d)\n", #condition, __LINE__);                             \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
