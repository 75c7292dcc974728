/*
 * Turns settings text into numbers and fields without ever reporting a syntax error.
 * leadingNumber() collects the characters that form a number and converts them in one go;
 * toInt16() and toInt32() pass its result through toWhole(), which rounds and then checks the
 * range. Text without a number therefore yields 0, while nullopt means only that the value is out
 * of range.
 */
#include "common/field_parse.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace fields {

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    QString number;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        number += text.at(i++);
    bool digits = false;
    // isDigit() also accepts digits of other scripts, which strtod cannot read; the limit of 128
    // keeps ASCII only.
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        number += text.at(i++);
        digits = true;
    }
    if (i < n && text.at(i) == u'.') {
        QString fraction;
        qsizetype j = i + 1;
        while (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128)
            fraction += text.at(j++);
        // Digits on either side of the point are enough: "5." gives 5 and ".5" gives 0.5, but a
        // lone "." is no number.
        if (!fraction.isEmpty() || digits) {
            number += u'.' + fraction;
            digits = digits || !fraction.isEmpty();
            i = j;
        }
    }
    if (!digits)
        return 0.0;
    // An exponent only counts when digits follow it.
    if (i + 1 < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        // Scanned into a separate text, so an unfinished exponent is dropped whole: "2e3" gives
        // 2000, "2e+" gives 2.
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (text.at(j) == u'-' || text.at(j) == u'+')
            exponent += text.at(j++);
        bool expDigits = false;
        while (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128) {
            exponent += text.at(j++);
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    // strtod in the C locale: '.' is the separator; an overflow gives an infinite value,
    // which the whole-number readers reject as too large.
    const QByteArray latin = number.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

namespace {
template <typename T> std::optional<T> toWhole(const QString& text)
{
    // Rounding comes before the range check: for 16 bits, "32767.4" becomes 32767 and fits,
    // "32767.5" becomes 32768 and is refused. "2.5" gives 2, "3.5" gives 4.
    const double value = std::nearbyint(leadingNumber(text)); // default rounding: half to even
    if (!std::isfinite(value) || value < double(std::numeric_limits<T>::min()) ||
        value > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(value);
}
} // namespace

std::optional<std::int16_t> toInt16(const QString& text) { return toWhole<std::int16_t>(text); }
std::optional<std::int32_t> toInt32(const QString& text) { return toWhole<std::int32_t>(text); }

QString inputField(const QString& line)
{
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && (line.at(i) == u' ' || line.at(i) == u'\t'))
        ++i;
    if (i < n && line.at(i) == u'"') {
        // Without a closing quote the rest of the line is taken, blanks included; text after a
        // closing quote is ignored.
        const qsizetype close = line.indexOf(u'"', i + 1);
        return close < 0 ? line.mid(i + 1) : line.mid(i + 1, close - i - 1);
    }
    const qsizetype comma = line.indexOf(u',', i);
    QString field = comma < 0 ? line.mid(i) : line.mid(i, comma - i);
    while (!field.isEmpty() && (field.back() == u' ' || field.back() == u'\t'))
        field.chop(1);
    return field;
}

} // namespace fields
