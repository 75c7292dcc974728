#include "prefix/country_update.h"

#include "common/text_file.h"
#include "prefix/cty_data.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace countryupdate {

namespace {

Result unchanged(const QString& why)
{
    Result result;
    result.message = QStringLiteral("Nothing was changed: %1").arg(why);
    return result;
}

// Writes `bytes` aside for `path`; the file is replaced only by commit().
bool writeAside(QSaveFile& file, const QByteArray& bytes)
{
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           file.size() == bytes.size();
}

// Puts a file back as it was before: its old bytes, or no file when there was none.
bool restore(const QString& path, const std::optional<QByteArray>& before)
{
    if (!before)
        return QFile::remove(path);
    return textfile::writeBytes(path, *before);
}

} // namespace

Result updateFromCty(const QString& countryTxt, const QString& ctyDat, const QString& newCty)
{
    QByteArray newBytes;
    const cty::ParseResult parsed = cty::readFile(newCty, &newBytes);
    if (!parsed.data)
        return unchanged(parsed.error);
    QString error;
    const std::optional<QStringList> records = cty::countryRecords(*parsed.data, &error);
    if (!records)
        return unchanged(newCty + QStringLiteral(": ") + error);

    // What the program wrote before: the records of the cty.dat being replaced.
    QSet<QString> programLines(records->cbegin(), records->cend());
    const std::optional<QByteArray> oldCty =
        QFileInfo(ctyDat).isFile() ? textfile::readBytes(ctyDat) : std::optional<QByteArray>();
    if (oldCty) {
        const cty::ParseResult old = cty::parseBytes(*oldCty);
        if (old.data) {
            if (const auto oldRecords = cty::countryRecords(*old.data))
                programLines.unite(QSet<QString>(oldRecords->cbegin(), oldRecords->cend()));
        }
    }

    std::optional<QByteArray> oldCountry;
    QStringList userLines;
    textfile::Encoding encoding = textfile::Encoding::Utf8;
    if (QFileInfo::exists(countryTxt)) {
        oldCountry = textfile::readBytes(countryTxt);
        if (!oldCountry)
            return unchanged(
                QStringLiteral("%1 cannot be read, so the lines you added could not be kept").arg(countryTxt));
        const textfile::Decoded decoded = textfile::decode(*oldCountry);
        encoding = decoded.encoding;
        for (const QString& line : textfile::splitLines(decoded.text)) {
            if (!line.trimmed().isEmpty() && !programLines.contains(line))
                userLines << line;
        }
    }

    QString text;
    for (const QString& line : *records + userLines)
        text += line + QLatin1String("\r\n");
    const QByteArray countryBytes = textfile::encode(text, encoding);

    // Both files are written aside first; country.txt replaces the old one, then cty.dat; when
    // cty.dat cannot follow, country.txt is put back.
    QSaveFile countryFile(countryTxt);
    QSaveFile ctyFile(ctyDat);
    if (!writeAside(countryFile, countryBytes))
        return unchanged(QStringLiteral("%1 cannot be written (%2)").arg(countryTxt, countryFile.errorString()));
    if (!writeAside(ctyFile, newBytes))
        return unchanged(QStringLiteral("%1 cannot be written (%2)").arg(ctyDat, ctyFile.errorString()));
    if (!countryFile.commit())
        return unchanged(QStringLiteral("%1 cannot be written (%2)").arg(countryTxt, countryFile.errorString()));
    if (!ctyFile.commit()) {
        const QString why = QStringLiteral("%1 cannot be written (%2)").arg(ctyDat, ctyFile.errorString());
        if (!restore(countryTxt, oldCountry)) {
            Result failed;
            failed.message = QStringLiteral("%1, and %2 could not be put back as it was").arg(why, countryTxt);
            return failed;
        }
        return unchanged(why);
    }

    Result result;
    result.updated = true;
    result.version = parsed.data->version;
    result.entities = parsed.data->entities.size();
    result.records = records->size();
    result.userLines = userLines.size();
    result.message = QStringLiteral("The country data now comes from cty.dat version %1: %2 entities, %3 records in "
                                    "country.txt, and %4 line(s) of your own kept at its end.")
                         .arg(result.version.isEmpty() ? QStringLiteral("(unknown)") : result.version)
                         .arg(result.entities)
                         .arg(result.records)
                         .arg(result.userLines);
    return result;
}

} // namespace countryupdate
