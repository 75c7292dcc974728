/*
 * Converts between locator texts and coordinate texts around the geo codec, and composes the text
 * for the clipboard. Typed coordinates are parsed to floats and signed by hemisphere before
 * encoding; decoded coordinates come back as texts whose commas are turned into points. The
 * functions keep no state between calls.
 */
#include "converter/converter_logic.h"

#include "common/clipboard_handoff.h"
#include "common/text_helpers.h"
#include "geo/locator.h"
#include "geo/number_text.h"

#include <QLocale>

namespace converter {

LocatorPosition locatorToDecimal(const QString& locator)
{
    // The codec reads character codes; a character outside Latin-1 becomes "?", which is as far
    // off the locator alphabet as the character itself.
    std::string copy = locator.toLatin1().toStdString();
    const QString separator = QLocale::system().decimalPoint();
    // The codec takes a single char, so a separator that is longer or not ASCII is replaced by a
    // point.
    const char decimalSeparator =
        separator.size() == 1 && separator.at(0).unicode() < 128 ? static_cast<char>(separator.at(0).unicode()) : '.';
    const geo::WorldTexts texts = geo::Maiden2World(copy, decimalSeparator);
    return {withDecimalPoint(QString::fromLatin1(texts.LongitudeText)),
            withDecimalPoint(QString::fromLatin1(texts.LatitudeText))};
}

float leadingNumber(const QString& text)
{
    QString trimmed = text.trimmed();
    // One plus sign is dropped, so "+4.5" is parsed as "4.5".
    if (trimmed.startsWith(u'+'))
        trimmed.remove(0, 1);
    return static_cast<float>(geo::ParseSignedNumber(trimmed.toStdString()));
}

QString decimalToLocator(const QString& longitude, const QString& eastWest, const QString& latitude,
                         const QString& northSouth)
{
    float longCo = leadingNumber(longitude);
    float latCo = leadingNumber(latitude);
    // West counts as positive here: 4.041 with "E" becomes -4.041, while -4.041 with "E" becomes
    // 4.041, a west longitude.
    if (eastWest == QLatin1String("E"))
        longCo = -longCo;
    if (northSouth == QLatin1String("S"))
        latCo = -latCo;
    return QString::fromLatin1(geo::World2Maiden(longCo, latCo));
}

// Works on its own copy; "4,041" becomes "4.041".
QString withDecimalPoint(QString text) { return text.replace(u',', u'.'); }

QString clipboardLineEnd() { return platformLineEnds(QStringLiteral("\n")); }

QString locatorCopyText(const QString& locator, const QString& longitude, const QString& latitude,
                        const QString& lineEnd)
{
    return QStringLiteral("Locator:") + locator.toUpper() + lineEnd + QStringLiteral("Longitude:") + longitude +
           lineEnd + QStringLiteral("Latitude:") + latitude + lineEnd;
}

QString coordinatesCopyText(const QString& longitude, const QString& latitude, const QString& locator,
                            const QString& lineEnd)
{
    return QStringLiteral("Longitude:") + longitude + lineEnd + QStringLiteral("Latitude:") + latitude + lineEnd +
           QStringLiteral("Locator:") + locator.toUpper() + lineEnd;
}

} // namespace converter
