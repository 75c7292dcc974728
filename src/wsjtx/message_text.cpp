#include "wsjtx/message_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace wsjtx {

namespace {

// A call without "/" parts: a prefix (one or two letters, a digit and one or two letters, or a
// letter and a digit), the call-area digits, and a suffix that ends in a letter.
const QRegularExpression& baseCall()
{
    static const QRegularExpression Pattern(
        QStringLiteral("^(?:[A-Z]{1,2}|[0-9][A-Z]{1,2}|[A-Z][0-9][A-Z]?)[0-9]{1,4}[A-Z0-9]{0,4}[A-Z]$"));
    return Pattern;
}

const QRegularExpression& reportPattern()
{
    static const QRegularExpression Pattern(QStringLiteral("^R?[+-][0-9]{2}$"));
    return Pattern;
}

// A CQ's modifier: a direction or activity (DX, NA, POTA, TEST) or a frequency in kHz above the band's start.
const QRegularExpression& cqModifierPattern()
{
    static const QRegularExpression Pattern(QStringLiteral("^(?:[A-Z]{1,4}|[0-9]{3})$"));
    return Pattern;
}

constexpr qsizetype MinCallLength = 3;
constexpr qsizetype MaxCallLength = 15;
constexpr qsizetype MaxCallPart = 8;

// A call as a message names it: a call, or a hashed call in angle brackets ("<...>" unresolved).
struct CallWord {
    bool isCall = false;
    bool hashed = false;
    QString call; // empty when the hash was not resolved
};

CallWord callWord(const QString& word)
{
    if (word.size() >= 3 && word.startsWith(u'<') && word.endsWith(u'>')) {
        const QString inner = word.mid(1, word.size() - 2);
        if (inner == QLatin1String("..."))
            return {true, true, QString()};
        if (isCallShaped(inner))
            return {true, true, inner};
        return {};
    }
    if (isCallShaped(word))
        return {true, false, word};
    return {};
}

bool isSignOff(const QString& word)
{
    return word == QLatin1String("RRR") || word == QLatin1String("RR73") || word == QLatin1String("73");
}

MessageText freeText() { return MessageText{}; }

} // namespace

bool isGrid(const QString& word)
{
    if (word.size() != 4 && word.size() != 6)
        return false;
    const auto field = [](QChar c) { return c >= u'A' && c <= u'R'; };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto sub = [](QChar c) { return (c >= u'A' && c <= u'X') || (c >= u'a' && c <= u'x'); };
    if (!field(word.at(0)) || !field(word.at(1)) || !digit(word.at(2)) || !digit(word.at(3)))
        return false;
    if (word.size() == 6 && (!sub(word.at(4)) || !sub(word.at(5))))
        return false;
    return word != QLatin1String("RR73");
}

bool isCallShaped(const QString& word)
{
    if (word.size() < MinCallLength || word.size() > MaxCallLength || isGrid(word))
        return false;
    const QStringList parts = word.split(u'/');
    bool hasBase = false;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > MaxCallPart)
            return false;
        for (const QChar c : part) {
            if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
                return false;
        }
        if (baseCall().match(part).hasMatch() && !isGrid(part))
            hasBase = true;
    }
    return hasBase;
}

MessageText readMessageText(const QString& text)
{
    QString upper = text.toUpper();
    // A multi-part message ("K1ABC RR73; W9XYZ <KH1/KH7Z> -08", "TU; W9XYZ K1ABC R 579 MA"): the
    // part after the last semicolon names the sender.
    const qsizetype semicolon = upper.lastIndexOf(u';');
    if (semicolon >= 0)
        upper = upper.mid(semicolon + 1);
    const QStringList words = upper.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return freeText();

    MessageText message;
    if (words.at(0) == QLatin1String("CQ") || words.at(0) == QLatin1String("QRZ")) {
        qsizetype next = 1;
        if (words.size() >= 3 && !callWord(words.at(1)).isCall && cqModifierPattern().match(words.at(1)).hasMatch() &&
            callWord(words.at(2)).isCall) {
            message.cqModifier = words.at(1);
            next = 2;
        }
        const CallWord caller = callWord(words.at(next));
        if (!caller.isCall)
            return freeText();
        message.kind = TextKind::Cq;
        message.from = caller.call;
        message.fromHashed = caller.hashed;
        if (next + 1 < words.size() && isGrid(words.at(next + 1)) && !message.from.isEmpty())
            message.grid = words.at(next + 1);
        return message;
    }

    const CallWord to = callWord(words.at(0));
    const CallWord from = callWord(words.at(1));
    if (!to.isCall || !from.isCall)
        return freeText();
    message.kind = TextKind::Exchange;
    message.to = to.call;
    message.from = from.call;
    message.fromHashed = from.hashed;
    // What the sender sends along: a grid (after "R" in the contests' form "R FN42"; a six-character
    // one at the end of an exchange with serial numbers), a report, or a sign-off.
    for (qsizetype i = 2; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (isGrid(word)) {
            if (!message.from.isEmpty())
                message.grid = word;
        } else if (reportPattern().match(word).hasMatch() || isSignOff(word)) {
            message.report = word;
        } else if (word == QLatin1String("R") && message.report.isEmpty()) {
            message.report = word;
        }
    }
    return message;
}

} // namespace wsjtx
