/*
 * Holds the add-prefix rules as plain functions that keep no state between calls. The caller runs
 * prepareEntry first, because it fills the blanks that appendEntry then writes as they stand, and
 * asks charactersTheDatabaseCannotHold before appending; appendEntry repeats none of these checks.
 */
#include "prefix/add_prefix.h"

#include "common/error_numbers.h"
#include "common/text_file.h"
#include "prefix/country_database.h"

#include <QFileInfo>

namespace quorvel {

EntryCheck prepareEntry(PrefixEntry& entry)
{
    // Two blanks count as a valid zone: an empty box becomes two blanks and passes, "14" passes,
    // "141" is refused with the entry untouched.
    const QString zone = entry.zone.isEmpty() ? QStringLiteral("  ") : entry.zone;
    if (zone.size() > 2)
        return EntryCheck::ZoneTooLong;
    // The empty zone stays two blanks in the box even when the prefix check fails next.
    entry.zone = zone;
    if (entry.prefix.isEmpty())
        return EntryCheck::NoPrefix;
    // Reached only once zone and prefix have passed, so after a failed check the DXCC is still as
    // typed.
    if (entry.dxcc.isEmpty())
        entry.dxcc = QString(6, u' ');
    return EntryCheck::Ok;
}

QString dxccProposal(const QString& prefix) { return prefix.left(5).toUpper(); }

int appendEntry(const QString& path, const PrefixEntry& entry)
{
    if (appendRecord(path, entry.prefix, entry.dxcc, entry.zone, entry.country))
        return 0;
    // The cause is looked up after the append has failed, from whether the file's folder exists.
    return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? errors::PathFileAccessError : errors::PathNotFound;
}

QString charactersTheDatabaseCannotHold(const QString& path, const PrefixEntry& entry)
{
    const std::optional<QByteArray> bytes = textfile::readBytes(path);
    // Empty means no objection here: a file that cannot be read sets no limit on the characters.
    if (!bytes || textfile::decode(*bytes).encoding != textfile::Encoding::Latin1)
        return {};
    // An Ω in both prefix and country is listed once, at its place in the prefix.
    QString unfit;
    for (const QString& box : {entry.prefix, entry.country, entry.dxcc, entry.zone})
        for (const QChar c : box)
            if (!textfile::fitsLatin1(QStringView(&c, 1)) && !unfit.contains(c))
                unfit += c;
    return unfit;
}

QString cannotHoldText(const QString& characters)
{
    return QStringLiteral("The country database is stored in Latin-1, which cannot hold %1. Nothing was added: "
                          "write the entry with other characters, or save country.txt as UTF-8 with the editor.")
        .arg(characters);
}

QString addPrefixHelpText()
{
    const QChar cr = u'\r';
    return QStringLiteral("You can add a prefix to the database (be sure that the prefix does not already exist in "
                          "the database).") +
           cr +
           QStringLiteral("You always need to enter a prefix. A country or CQ-zone is not needed if you don't know "
                          "it.") +
           cr +
           QStringLiteral("If you don't know the correct continent, cq-zon or itu-zone then type 2 spaces in the "
                          "selection-box or select the blank entry on the end of the list of the selection box.") +
           cr + cr + QStringLiteral("When your changes are made, then save the file.") + cr +
           QStringLiteral("Note: if you are using 'WordPad' to edit your database it will ask you to save the "
                          "document in a different file-format. Select 'TEXT DOCUMENT' to save the database-file!!");
}

} // namespace quorvel
