// The add-prefix record on any entry (the input split at NUL bytes into prefix, country, DXCC and
// zone): an entry the dialog accepts becomes exactly one line of the database, and an ASCII prefix
// of 2 to 10 characters is found again there by an Exact search, with its country.
#include "common/text_file.h"
#include "fuzz_temp.h"
#include "prefix/add_prefix.h"
#include "prefix/country_database.h"

#include <algorithm>

namespace {

bool isPlainAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7F; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    quorvel::PrefixEntry entry{QString::fromUtf8(parts.value(0)), QString::fromUtf8(parts.value(1)),
                               QString::fromUtf8(parts.value(2)), QString::fromUtf8(parts.value(3))};
    // The dialog's boxes hold one line each.
    for (const QString* box : {&entry.prefix, &entry.country, &entry.dxcc, &entry.zone}) {
        if (box->contains(u'\r') || box->contains(u'\n'))
            return 0;
    }
    if (quorvel::prepareEntry(entry) != quorvel::EntryCheck::Ok)
        return 0;

    const QString path = fuzzFolder().filePath(QStringLiteral("country.txt"));
    QFile::remove(path);
    CHECK(quorvel::appendEntry(path, entry) == 0);
    const auto lines = textfile::readLines(path);
    CHECK(lines && lines->lines.size() == 1 && lines->endsWithLineEnd);
    const QString record = quorvel::formatRecord(entry.prefix, entry.dxcc, entry.zone, entry.country);
    CHECK(lines->lines.first() == record);

    const QString key = entry.prefix.toUpper();
    if (key.size() >= 2 && key.size() <= 10 && isPlainAscii(key) && entry.dxcc.size() <= 6) {
        std::int16_t remembered = 0;
        const quorvel::ScanResult found =
            quorvel::scanFile(path, quorvel::Field::Prefix, quorvel::Method::Exact, key, remembered);
        CHECK(found.error == 0 && found.hitCount == 1);
        CHECK(found.output.startsWith(key));
        CHECK(found.output.contains(entry.country.left(40)));
    }
    return 0;
}
