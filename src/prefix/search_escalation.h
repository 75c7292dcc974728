#pragma once

#include "prefix/country_database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// One search of the prefix finder with its Auto escalation: the selected method first, then,
// while nothing is found, the methods of EscalationOrder one after the other. The database is
// read once for the whole chain; the outcome is what scanning it step by step gives.
namespace quorvel {

struct EscalationRequest {
    Field field = Field::Prefix;
    Method method = Method::Exact; // the selected method
    QString key;
    bool autoSearch = false;           // Auto is on and its steps search with the same key
    std::int32_t escalationCount = 0;  // EscalationCount before the search
    std::int16_t rememberedMethod = 0; // RememberedMethod before the search
};

struct EscalatedSearch {
    ScanResult result;                 // the last scan's hits and output, or its error
    Method method = Method::Exact;     // the method of the last scan
    std::vector<Method> selected;      // the methods Auto selected, in turn; the last is `method`
    std::int32_t escalationCount = 0;  // EscalationCount after the chain: 0 after a hit
    std::int16_t rememberedMethod = 0; // RememberedMethod after the last scan
};

// Whether Auto may select a next method at this EscalationCount, and which.
std::optional<Method> escalationStep(std::int32_t escalationCount);

// The frame caption of a search that found `hits` lines.
QString outputCaption(std::int32_t hits);

// The chain on the database at `path` (errors as scanFile gives them, the first one ends it).
EscalatedSearch searchWithEscalation(const QString& path, const EscalationRequest& request);

// The same on an open device (for tests), read `chunkSize` bytes at a time.
EscalatedSearch searchWithEscalation(QIODevice& device, const EscalationRequest& request,
                                     qsizetype chunkSize = ReadChunkSize);

} // namespace quorvel
