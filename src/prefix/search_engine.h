#pragma once

#include "prefix/country_database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The prefix finder's search: Find (the input checks, the key from the field's box) and the scan
// of the database with its Auto escalation, which tries the methods of EscalationOrder one after the
// other, each as a Find of its own, while nothing is found. The whole chain reads the database once.
// The engine keeps what lasts from one search to the next (the key, the escalation count, the
// remembered method, whether the long hint was shown, the start-up switch); what a search gives is
// a FindResult, which the window shows.
namespace quorvel {

// The texts of the search boxes.
struct SearchBoxes {
    QString prefix;
    QString country;
    QString locator;
};

// The window's choices when Find runs.
struct FindRequest {
    Field field = Field::Prefix;
    Method method = Method::Exact; // the selected method option
    bool autoSearch = false;       // Auto is ticked
    SearchBoxes boxes;
    QString databasePath;
    qsizetype exactLimit = record::ExactWidth; // the longest prefix key Exact takes
};

// A message of the search, with a warning icon or an information icon.
struct SearchMessage {
    QString text;
    QString title;
    bool warning = true;
    bool operator==(const SearchMessage&) const = default;
};

struct FindResult {
    enum class Ending {
        Searched,  // the database was scanned
        NoPrefix,  // a Find met an empty prefix box (the focus goes there)
        NoCountry, // a Find met an empty country box
        Locator,   // a Find handed the locator box's locator over to the map
    };
    Ending ending = Ending::Searched;
    std::vector<Method> escalated;       // the methods Auto selected, in turn
    std::optional<QString> boxText;      // the field's box upper-cased, when a Find took its key from it
    std::vector<SearchMessage> messages; // in the order they are shown
    std::optional<Method> reselected;    // selected after the messages: the method remembered by the chain
    QString key;                         // the key of the last scan
    bool found = false;                  // the last scan had hits
    bool shownByFind = false;            // a Find of the chain shows the output (found, and the scan was a Find's)
    std::int32_t hitCount = 0;           // the hits of the last scan
    QString output;                      // their output lines, each + CR LF, at most OutputLimit characters
    std::vector<HitRecord> shown;        // the hit of each line of `output`
    int error = 0;                       // the error number of a failed scan, else 0
};

// Whether Auto may select a next method at this escalation count, and which.
std::optional<Method> escalationStep(std::int32_t escalationCount);

// The frame caption of a search that found `hits` lines.
QString outputCaption(std::int32_t hits);

class SearchEngine {
public:
    // Find as the user starts it (the Find button, Enter): the escalation count starts afresh.
    FindResult find(const FindRequest& request);
    // The scan alone with `key` (the start-up argument), then a Find for each escalation step.
    FindResult search(const FindRequest& request, const QString& key);

    // The switch of the start-up argument. While it is not empty no nothing-found message is shown.
    void setStartupSwitch(const QString& startupSwitch) { m_startupSwitch = startupSwitch; }
    const QString& startupSwitch() const { return m_startupSwitch; }
    // The key of the last scan.
    const QString& key() const { return m_key; }

private:
    FindResult run(FindRequest request, bool startsWithFind);

    QString m_key;
    QString m_startupSwitch;
    std::int32_t m_escalationCount = 0; // escalation steps since the last hit
    std::int16_t m_rememberedMethod = 0;
    bool m_hintShown = false;
};

} // namespace quorvel
