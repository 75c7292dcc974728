// cty.dat on any bytes: the reader gives the data or an error naming a line, never a crash; the
// same text with other line ends reads the same, and so does its UTF-16 form; read for one call,
// it gives the same fault or the same answer; what it reads is in range and the country records
// and the entity lookup work on it.
#include "fuzz_check.h"
#include "prefix/cty_data.h"
#include "prefix/entity_lookup.h"

#include <cstdint>

namespace {

bool sameData(const cty::CtyData& a, const cty::CtyData& b)
{
    if (a.entities.size() != b.entities.size() || a.aliases.size() != b.aliases.size() || a.version != b.version)
        return false;
    for (qsizetype i = 0; i < a.entities.size(); ++i) {
        const cty::Entity &x = a.entities.at(i), &y = b.entities.at(i);
        if (x.name != y.name || x.primaryPrefix != y.primaryPrefix || x.cqZone != y.cqZone || x.line != y.line)
            return false;
    }
    for (qsizetype i = 0; i < a.aliases.size(); ++i) {
        const cty::Alias &x = a.aliases.at(i), &y = b.aliases.at(i);
        if (x.text != y.text || x.entity != y.entity || x.line != y.line || x.exactCall != y.exactCall ||
            x.cqZone != y.cqZone || x.ituZone != y.ituZone || (x.overrides < 0) != (y.overrides < 0))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const cty::ParseResult parsed = cty::parseBytes(bytes);
    if (!parsed.data) {
        CHECK(parsed.error.startsWith(QLatin1String("line ")) ||
              parsed.error == QLatin1String("no entity in the file"));
    }

    // Lone LF as CR LF: the same entities, aliases and line numbers (or the same error).
    QByteArray crlf = bytes;
    crlf.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    QByteArray lf = bytes;
    lf.replace("\r\n", "\n").replace('\r', '\n');
    const cty::ParseResult other = cty::parseBytes(crlf);
    const cty::ParseResult plain = cty::parseBytes(lf);
    CHECK(bool(other.data) == bool(plain.data));
    CHECK(other.error == plain.error);
    if (other.data)
        CHECK(sameData(*other.data, *plain.data));

    // The bytes read as they are and their UTF-16 form read alike.
    const cty::ParseResult wide = cty::parse(QString::fromLatin1(bytes));
    CHECK(bool(wide.data) == bool(parsed.data));
    CHECK(wide.error == parsed.error);
    if (wide.data)
        CHECK(sameData(*wide.data, *parsed.data));

    // Read for one call (one of the file's own aliases, and a common one), the same fault, or the
    // same answer as from the whole file.
    QList<QString> calls = {QStringLiteral("DL1ABC/P")};
    if (parsed.data && !parsed.data->aliases.isEmpty())
        calls << parsed.data->aliases.front().text + QStringLiteral("1A") << parsed.data->aliases.back().text;
    for (const QString& call : calls) {
        const cty::ParseResult filtered = cty::parseBytes(bytes, entity::aliasesBearingOn(call));
        CHECK(bool(filtered.data) == bool(parsed.data));
        CHECK(filtered.error == parsed.error);
        if (!filtered.data)
            continue;
        const entity::Match whole = entity::Lookup(*parsed.data).find(call);
        const entity::Match one = entity::Lookup(*filtered.data).find(call);
        CHECK(whole.outcome == one.outcome && whole.matchedBy == one.matchedBy && whole.cqZone == one.cqZone &&
              whole.ituZone == one.ituZone && whole.ambiguous == one.ambiguous);
        CHECK((whole.entity == nullptr) == (one.entity == nullptr));
        if (whole.entity)
            CHECK(whole.entity->name == one.entity->name && whole.entity->line == one.entity->line);
    }
    if (!parsed.data)
        return 0;

    const cty::CtyData& cty = *parsed.data;
    for (const cty::Entity& e : cty.entities) {
        CHECK(e.cqZone >= 1 && e.cqZone <= 40 && e.ituZone >= 1 && e.ituZone <= 90);
        CHECK(e.latitude >= -90 && e.latitude <= 90 && e.longitude >= -180 && e.longitude <= 180);
        CHECK(!e.primaryPrefix.isEmpty() && !e.name.isEmpty());
    }
    for (const cty::Alias& a : cty.aliases) {
        CHECK(a.entity >= 0 && a.entity < cty.entities.size());
        CHECK(!a.text.isEmpty());
    }
    if (const auto records = cty::countryRecords(cty)) {
        for (const QString& record : *records)
            CHECK(record.startsWith(QLatin1String(" 0000 ")) && record.size() >= 36);
    }

    // Every alias as a call, and with the suffixes the rules look at.
    const entity::Lookup lookup(cty);
    for (qsizetype i = 0; i < cty.aliases.size() && i < 64; ++i) {
        const QString& text = cty.aliases.at(i).text;
        for (const QString& call :
             {text, text + QStringLiteral("/P"), QStringLiteral("DL/") + text, text + QStringLiteral("/7")}) {
            const entity::Match match = lookup.find(call);
            if (match.found()) {
                CHECK(match.entity >= &lookup.data().entities.front() &&
                      match.entity <= &lookup.data().entities.back());
                (void)entity::headingFrom(QStringLiteral("JO20"), match.longitude, match.latitude);
            }
            (void)entity::describe(match, std::nullopt);
        }
        const entity::Match record = lookup.forRecord(text, cty.entities.at(cty.aliases.at(i).entity).primaryPrefix);
        CHECK(record.found() || record.entity == nullptr);
    }
    return 0;
}
