#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>

// The layout of a record line of country.txt, in one place: its columns and widths, the views the
// search compares and shows, the line the add-prefix dialog and the records made from cty.dat
// write, and the DXCC designation of an entity. Columns are counted from 1.
namespace quorvel::record {

inline constexpr qsizetype PrefixColumn = 7;   // 7-23: the prefix, left-aligned
inline constexpr qsizetype PrefixWidth = 17;   //
inline constexpr qsizetype DxccColumn = 25;    // 25-30: the DXCC designation
inline constexpr qsizetype DxccWidth = 6;      //
inline constexpr qsizetype ZoneColumn = 32;    // 32-33: the CQ zone
inline constexpr qsizetype ZoneWidth = 2;      //
inline constexpr qsizetype CountryColumn = 36; // 36 to the end: the country name
// What the views take of a line.
inline constexpr qsizetype WidePrefixWidth = 26; // 7-32: prefix, DXCC and the first character of the zone
inline constexpr qsizetype CountryWidth = 70;    // 36-105
inline constexpr qsizetype OutputColumn = 7;     // 7-76: the line shown for a hit
inline constexpr qsizetype OutputWidth = 70;
// Exact in the prefix field compares the first ten characters of the prefix, so its key has at most ten.
inline constexpr qsizetype ExactWidth = 10;
// The last column any rule of a field compares: the prefix field's rules see columns 7-32, the
// country field's 36-105.
inline constexpr qsizetype PrefixComparedEnd = PrefixColumn + WidePrefixWidth - 1;
inline constexpr qsizetype CountryComparedEnd = CountryColumn + CountryWidth - 1;
// The lead of a written record.
inline constexpr auto Lead = " 0000 ";

// Where an output line (the record from column 7) holds the prefix and the DXCC designation.
inline constexpr qsizetype OutputPrefixStart = PrefixColumn - OutputColumn;
inline constexpr qsizetype OutputDxccStart = DxccColumn - OutputColumn;

// One view of a line: `width` characters from column `first`. A line shorter than the column gives
// an empty view; a line ending inside it gives the part that exists. A line is UTF-16 text or the
// bytes of a file whose bytes are its characters; the view is of the same kind.
template <typename View> View column(View line, qsizetype first, qsizetype width)
{
    if (line.size() < first)
        return {};
    return line.sliced(first - 1, std::min(width, line.size() - (first - 1)));
}

} // namespace quorvel::record

namespace quorvel {

// The views of a record line the search uses.
struct RecordViews {
    template <typename Line> static auto prefix(const Line& line)
    {
        return column(line, record::PrefixColumn, record::PrefixWidth);
    }
    template <typename Line> static auto widePrefix(const Line& line)
    {
        return column(line, record::PrefixColumn, record::WidePrefixWidth);
    }
    template <typename Line> static auto country(const Line& line)
    {
        return column(line, record::CountryColumn, record::CountryWidth);
    }
    template <typename Line> static auto output(const Line& line)
    {
        return column(line, record::OutputColumn, record::OutputWidth);
    }

    static QStringView column(QStringView line, qsizetype first, qsizetype width)
    {
        return record::column(line, first, width);
    }
    static QByteArrayView column(QByteArrayView line, qsizetype first, qsizetype width)
    {
        return record::column(line, first, width);
    }
};

// A record line laid out from its fields as given: the lead, the prefix padded to its width (a longer
// one whole), a blank, the DXCC designation padded to 6, a blank, the zone padded to 2, two blanks and
// the country text. Without the line end.
QString layRecord(const QString& prefix, const QString& dxcc, const QString& zone, const QString& country);

// The line the add-prefix dialog appends for prefix P, DXCC D, zone Z and country C: P, D and Z
// upper-cased, C as typed and followed by one blank.
QString formatRecord(const QString& prefix, const QString& dxcc, const QString& zone, const QString& country);

// The DXCC designation of an entity: its primary prefix upper-cased, after a '*' when the entity is
// no DXCC entity of its own (counted for WAE and CQ only).
QString designation(const QString& primaryPrefix, bool dxccEntity);
// The primary prefix a designation names (upper case, without the '*' and the blanks around it).
QString designatedPrefix(const QString& designation);

} // namespace quorvel
