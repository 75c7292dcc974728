/*
 * Pads and joins fields into the fixed columns that the search views cut out again, and converts
 * between a primary prefix and its starred designation.
 */
#include "prefix/country_record.h"

namespace quorvel {

namespace {
QString padded(QString text, qsizetype width)
{
    // Longer text is not cut, so an 18-character prefix moves the DXCC designation from column 25
    // to 26.
    if (text.size() < width)
        text += QString(width - text.size(), u' ');
    return text;
}
} // namespace

QString layRecord(const QString& prefix, const QString& dxcc, const QString& zone, const QString& country)
{
    return QLatin1String(record::Lead) + padded(prefix, record::PrefixWidth) + u' ' + padded(dxcc, record::DxccWidth) +
           u' ' + padded(zone, record::ZoneWidth) + QStringLiteral("  ") + country;
}

QString formatRecord(const QString& prefix, const QString& dxcc, const QString& zone, const QString& country)
{
    return layRecord(prefix.toUpper(), dxcc.toUpper(), zone.toUpper(), country + u' ');
}

QString designation(const QString& primaryPrefix, bool dxccEntity)
{
    return (dxccEntity ? QString() : QStringLiteral("*")) + primaryPrefix.toUpper();
}

QString designatedPrefix(const QString& designation)
{
    QString prefix = designation.trimmed().toUpper();
    // Trimming comes first because a leading blank would hide the '*': " *ab" gives "AB".
    if (prefix.startsWith(u'*'))
        prefix.remove(0, 1);
    return prefix;
}

} // namespace quorvel
