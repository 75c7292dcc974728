/*
 * Moves five program-wide numbers between ProgramValues and the settings store, driven by one
 * table that both directions share. Each row ties a place in the store to a member of
 * ProgramValues, so load and save cannot disagree about where a value is kept. A SettingsBatch
 * spans each run.
 */
#include "app/registry_settings.h"

#include "common/field_parse.h"
#include "common/settings_store.h"

#include <QDir>

#include <array>
#include <variant>

namespace {

const QString Oskel = QStringLiteral("Oskel");
const QString Halvik = QStringLiteral("Halvik");
const QString OskelHalvik = QStringLiteral("Oskel\\Halvik");
const QString Varnhold = QStringLiteral("Varnhold");
const QString Quorvel = QStringLiteral("Quorvel");

// One stored value: where it is kept and the program-wide value it holds.
struct StoredValue {
    // References, so a row must name strings that live as long as the table.
    const QString& app;
    const QString& section;
    QString key;
    // The member's type picks the number range when loading: 16 or 32 bits.
    std::variant<std::int16_t ProgramValues::*, std::int32_t ProgramValues::*> value;
};

// The stored values, in the order they are written.
const std::array<StoredValue, 5>& storedValues()
{
    static const std::array<StoredValue, 5> Table{{
        {Oskel, Halvik, QStringLiteral("Startup"), &ProgramValues::StartupChoice},
        {OskelHalvik, Varnhold, QStringLiteral("Left"), &ProgramValues::MapLeft},
        {OskelHalvik, Varnhold, QStringLiteral("Top"), &ProgramValues::MapTop},
        {OskelHalvik, Quorvel, QStringLiteral("Left"), &ProgramValues::FinderLeft},
        {OskelHalvik, Quorvel, QStringLiteral("Top"), &ProgramValues::FinderTop},
    }};
    return Table;
}

} // namespace

namespace programvalues {

void load(ProgramValues& values, SettingsStore& store)
{
    // Each file of the store is read once per load.
    const SettingsBatch batch(store);
    for (const StoredValue& stored : storedValues()) {
        // No text, or text that gives no number, leaves the member unchanged and the loop goes on
        // to the next row.
        const std::optional<QString> text = store.read(stored.app, stored.section, stored.key);
        if (!text)
            continue;
        if (const auto* small = std::get_if<std::int16_t ProgramValues::*>(&stored.value)) {
            if (const auto number = fields::toInt16(*text))
                values.** small = *number;
        } else if (const auto number = fields::toInt32(*text)) {
            values.*std::get<std::int32_t ProgramValues::*>(stored.value) = *number;
        }
    }
}

void save(const ProgramValues& values, SettingsStore& store, const ProgramInfo& info, const QString& programFolder)
{
    // Each file of the store is written once per save.
    const SettingsBatch batch(store);
    store.write(Oskel, Halvik, QStringLiteral("Path"), QDir::toNativeSeparators(programFolder));
    store.write(Oskel, Halvik, QStringLiteral("Version"), info.version());
    store.write(Oskel, Halvik, QStringLiteral("EXE"), info.exeName);
    for (const StoredValue& stored : storedValues()) {
        // The visitor is compiled for both member types; a MapLeft of 1500 becomes the text
        // "1500".
        const QString text =
            std::visit([&values](auto member) { return QString::number(values.*member); }, stored.value);
        store.write(stored.app, stored.section, stored.key, text);
    }
}

} // namespace programvalues
