#include "prefix/search_escalation.h"

#include "prefix/search_methods.h"

#include <algorithm>
#include <functional>

namespace quorvel {

namespace {

// Every method the chain can reach: the selected one, then the escalation steps still left.
std::vector<MethodScan> scansFor(const EscalationRequest& request)
{
    std::vector<MethodScan> scans{{request.method, {}, 0}};
    if (!request.autoSearch)
        return scans;
    for (std::int32_t count = request.escalationCount + 1; const std::optional<Method> next = escalationStep(count);
         ++count) {
        const bool known =
            std::any_of(scans.begin(), scans.end(), [&](const MethodScan& s) { return s.method == *next; });
        if (!known)
            scans.push_back({*next, {}, 0});
    }
    return scans;
}

// RememberedMethod after a step that started at `before`, from the same method's scan that
// started at 0. That scan ends at 0 when it examined no line or its last examined line was a
// hit, and at its method's number otherwise.
std::int16_t rememberedAfter(std::int16_t before, const MethodScan& fromZero)
{
    if (fromZero.result.hitCount > 0)
        return fromZero.rememberedMethod;
    if (fromZero.rememberedMethod == 0)
        return before;
    return before != 0 ? before : fromZero.rememberedMethod;
}

// Walks the chain over the scans of one read, step by step as Find runs it.
EscalatedSearch walk(const EscalationRequest& request, std::vector<MethodScan>& scans)
{
    EscalatedSearch search;
    search.escalationCount = request.escalationCount;
    search.rememberedMethod = request.rememberedMethod;
    Method method = request.method;
    for (;;) {
        auto scan =
            std::find_if(scans.begin(), scans.end(), [method](const MethodScan& s) { return s.method == method; });
        search.method = method;
        search.rememberedMethod = rememberedAfter(search.rememberedMethod, *scan);
        search.result = scan->result;
        if (search.result.hitCount > 0)
            search.escalationCount = 0;
        if (search.result.hitCount > 0 || search.result.error != 0 || !request.autoSearch)
            return search;
        ++search.escalationCount;
        const std::optional<Method> next = escalationStep(search.escalationCount);
        if (!next)
            return search;
        method = *next;
        search.selected.push_back(method);
    }
}

} // namespace

std::optional<Method> escalationStep(std::int32_t escalationCount)
{
    if (escalationCount < 1 || escalationCount > std::int32_t(EscalationOrder.size()))
        return std::nullopt;
    return EscalationOrder[std::size_t(escalationCount - 1)];
}

QString outputCaption(std::int32_t hits) { return QStringLiteral("Output %1 Found").arg(hits); }

EscalatedSearch searchWithEscalation(const QString& path, const EscalationRequest& request)
{
    std::vector<MethodScan> scans = scansFor(request);
    scanFileMethods(path, request.field, scans, request.key);
    return walk(request, scans);
}

EscalatedSearch searchWithEscalation(QIODevice& device, const EscalationRequest& request, qsizetype chunkSize)
{
    std::vector<MethodScan> scans = scansFor(request);
    scanDeviceMethods(device, request.field, scans, request.key, OutputLimit, chunkSize);
    return walk(request, scans);
}

} // namespace quorvel
