#include "prefix/search_engine.h"

#include "common/error_numbers.h"
#include "common/text_helpers.h"
#include "geo/locator.h"
#include "prefix/search_methods.h"

#include <algorithm>

namespace quorvel {

namespace {

QString longHint()
{
    return QStringLiteral("Nothing Found.\rTry again with the 'Compare', 'Partial', 'Call', 'All Match' or enable "
                          "Auto-search method...");
}
QString tooManyFound()
{
    return QStringLiteral("Sorry, a bit to many items found to display them all. Narrow down your search.");
}

// What the input steps of Find do with the boxes: stop, or give the key of its scan (a locator
// search keeps the key it had).
struct FindStep {
    FindResult::Ending ending = FindResult::Ending::Searched;
    QString key;
    std::optional<QString> boxText;
};

FindStep findStep(Field field, const SearchBoxes& boxes, const QString& key)
{
    FindStep step;
    step.key = key;
    if (field == Field::Prefix && boxes.prefix.isEmpty())
        step.ending = FindResult::Ending::NoPrefix;
    else if (field == Field::Country && boxes.country.isEmpty())
        step.ending = FindResult::Ending::NoCountry;
    else if (field == Field::Locator && geo::hasLocatorShape(trimBlanks(boxes.locator)))
        step.ending = FindResult::Ending::Locator;
    else if (field == Field::Prefix)
        step.boxText = step.key = boxes.prefix.toUpper();
    else if (field == Field::Country)
        step.boxText = step.key = boxes.country.toUpper();
    return step;
}

// Applies a Find's input steps to the result; false when Find stops there.
bool takeFindStep(FindResult& result, const FindStep& step, SearchBoxes& boxes, Field field)
{
    result.ending = step.ending;
    switch (step.ending) {
    case FindResult::Ending::NoPrefix:
        result.messages.push_back(
            {QStringLiteral("Please enter a prefix of at least 1 character."), QStringLiteral("Type prefix"), true});
        return false;
    case FindResult::Ending::NoCountry:
        result.messages.push_back({QStringLiteral("Please enter a country name of at least 1 character."),
                                   QStringLiteral("Type Country"), true});
        return false;
    case FindResult::Ending::Locator: return false;
    case FindResult::Ending::Searched: break;
    }
    if (step.boxText) {
        result.boxText = step.boxText;
        (field == Field::Prefix ? boxes.prefix : boxes.country) = *step.boxText;
    }
    return true;
}

// RememberedMethod after a scan that started at `before`, from the same scan started at 0. That
// scan ends at 0 when it examined no line or its last examined line was a hit, and at its method's
// number otherwise.
std::int16_t rememberedAfter(std::int16_t before, const MethodScan& fromZero)
{
    if (fromZero.result.hitCount > 0)
        return fromZero.rememberedMethod;
    if (fromZero.rememberedMethod == 0)
        return before;
    return before != 0 ? before : fromZero.rememberedMethod;
}

MethodScan& scanOf(std::vector<MethodScan>& scans, Method method, const QString& key)
{
    auto known = std::find_if(scans.begin(), scans.end(),
                              [&](const MethodScan& s) { return s.method == method && s.key == key; });
    if (known != scans.end())
        return *known;
    scans.push_back({method, {}, 0, key});
    return scans.back();
}

} // namespace

std::optional<Method> escalationStep(std::int32_t escalationCount)
{
    if (escalationCount < 1 || escalationCount > std::int32_t(EscalationOrder.size()))
        return std::nullopt;
    return EscalationOrder[std::size_t(escalationCount - 1)];
}

QString outputCaption(std::int32_t hits) { return QStringLiteral("Output %1 Found").arg(hits); }

FindResult SearchEngine::find(const FindRequest& request)
{
    m_escalationCount = 0;
    return run(request, true);
}

FindResult SearchEngine::search(const FindRequest& request, const QString& key)
{
    m_key = key;
    return run(request, false);
}

FindResult SearchEngine::run(FindRequest request, bool startsWithFind)
{
    FindResult result;
    if (startsWithFind) {
        const FindStep first = findStep(request.field, request.boxes, m_key);
        if (!takeFindStep(result, first, request.boxes, request.field))
            return result;
        m_key = first.key;
    }

    // Every scan the chain can reach, all made in one read: the selected method with this key, then
    // the escalation steps left, each a Find that takes its key from the box again.
    const FindStep nested = findStep(request.field, request.boxes, m_key);
    std::vector<MethodScan> scans;
    scans.reserve(EscalationOrder.size() + 1);
    scanOf(scans, request.method, m_key);
    if (request.autoSearch && nested.ending == FindResult::Ending::Searched) {
        for (std::int32_t count = m_escalationCount + 1; const std::optional<Method> next = escalationStep(count);
             ++count)
            scanOf(scans, *next, nested.key);
    }
    scanFileMethods(request.databasePath, request.field, scans, ScanLimits{OutputLimit, request.exactLimit});

    // The chain as Find runs it, step by step over the scans of that read.
    Method method = request.method;
    bool nestedFind = false;
    for (;;) {
        const MethodScan& scan = scanOf(scans, method, m_key);
        m_rememberedMethod = rememberedAfter(m_rememberedMethod, scan);
        result.key = m_key;
        result.hitCount = scan.result.hitCount;
        result.found = scan.result.hitCount > 0;
        result.output = scan.result.output;
        result.shown = scan.result.shown;
        result.error = scan.result.error;
        result.shownByFind = result.found && (startsWithFind || nestedFind);
        if (result.found)
            m_escalationCount = 0;
        if (result.error != 0) {
            // A failed scan ends the chain: no escalation, no nothing-found message.
            result.messages.push_back({result.error == errors::OutOfStringSpace
                                           ? tooManyFound()
                                           : QStringLiteral("Error when opening database file."),
                                       QStringLiteral("Error nr:%1").arg(result.error), true});
            return result;
        }
        if (result.found)
            break;
        if (request.autoSearch) {
            ++m_escalationCount;
            if (const std::optional<Method> next = escalationStep(m_escalationCount)) {
                method = *next;
                result.escalated.push_back(method);
                nestedFind = true;
                if (!takeFindStep(result, nested, request.boxes, request.field))
                    return result;
                m_key = nested.key;
                continue;
            }
        }
        if (!m_hintShown && method == Method::Exact) {
            m_hintShown = true;
            if (m_startupSwitch.isEmpty())
                result.messages.push_back({longHint(), QStringLiteral("Find"), false});
        } else if (m_startupSwitch.isEmpty()) {
            result.messages.push_back({QStringLiteral("Nothing Found"), QStringLiteral("Find"), true});
        }
        if (request.autoSearch && m_rememberedMethod != 0)
            result.reselected = static_cast<Method>(m_rememberedMethod);
        m_rememberedMethod = 0;
        break;
    }
    if (scanOf(scans, method, m_key).result.overLimit)
        result.messages.push_back({tooManyFound(), QStringLiteral("To many items found"), true});
    return result;
}

} // namespace quorvel
