/*
 * Turns the bytes received from rotctld into complete answers and picks values out of them. The
 * caller keeps one buffer and appends to it; takeReplies() cuts finished answers off its front and
 * leaves an unfinished one for the next call. The lookups then work on a single Reply, finding a
 * line by name and converting its value, and report a missing or unusable value as nullopt.
 */
#include "rotator/rotctld_reply.h"

#include <array>
#include <cmath>
#include <utility>

namespace rotctld {

namespace {
// Tabs and bytes from 0x80 up are accepted; other control characters are not. The cast matters
// where char is signed: 0xB0 would be negative there and be taken for a control character.
bool isText(const QByteArray& line)
{
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f)
            return false;
    }
    return true;
}

std::optional<double> number(const std::optional<QByteArray>& text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

// Nothing of a partial answer is remembered between calls: its lines stay in the buffer and are
// read again once more bytes have come. Answers completed before an error are still returned, so
// the caller has to look at both the list and `error`, which is left untouched when all is well.
QList<Reply> takeReplies(QByteArray& buffer, QString& error)
{
    QList<Reply> replies;
    Reply current;
    qsizetype taken = 0; // bytes of the complete answers taken so far
    qsizetype start = 0;
    while (true) {
        const qsizetype end = buffer.indexOf('\n', start);
        // No line end yet, so wait for more bytes. The length check stops the buffer from growing
        // without end when no line end ever comes.
        if (end < 0) {
            if (buffer.size() - start > MaxLineBytes)
                error = QStringLiteral("sent a line longer than %1 bytes").arg(MaxLineBytes);
            break;
        }
        QByteArray line = buffer.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > MaxLineBytes) {
            error = QStringLiteral("sent a line longer than %1 bytes").arg(MaxLineBytes);
            break;
        }
        if (!isText(line)) {
            error = QStringLiteral("sent bytes that are not text");
            break;
        }
        if (line.startsWith("RPRT")) {
            bool ok = false;
            const int code = line.mid(4).trimmed().toInt(&ok);
            // "RPRT 0", six characters, is the shortest valid report. The size is tested before
            // at(4), which must not be called beyond the end of the line.
            if (!ok || line.size() < 6 || line.at(4) != ' ') {
                error = QStringLiteral("sent \"%1\", which is no report").arg(QString::fromLatin1(line));
                break;
            }
            current.code = code;
            // Hands over the finished answer and leaves an empty one for the lines that follow.
            // `taken` moves only here, so the buffer is cut just behind a report and never inside
            // an answer.
            replies.append(std::exchange(current, Reply()));
            taken = start;
            continue;
        }
        current.lines.append(line);
        if (current.lines.size() > MaxReplyLines) {
            error = QStringLiteral("sent more than %1 lines without a report").arg(MaxReplyLines);
            break;
        }
    }
    buffer.remove(0, taken);
    return replies;
}

// The colon belongs to the prefix and the match is at the start of the line, so "Azimuth" finds
// "Azimuth: 292.00" but not "Minimum Azimuth: 0".
std::optional<QByteArray> value(const Reply& reply, const QByteArray& name)
{
    const QByteArray prefix = name + ':';
    for (const QByteArray& line : reply.lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith(prefix))
            return trimmed.mid(prefix.size()).trimmed();
    }
    return std::nullopt;
}

std::optional<double> azimuthOf(const Reply& reply) { return number(value(reply, "Azimuth")); }

std::optional<AzimuthRange> rangeOf(const Reply& reply)
{
    const std::array<std::pair<QByteArray, QByteArray>, 2> names = {{
        {"Minimum Azimuth", "Maximum Azimuth"}, // \dump_state: the range as the daemon was configured
        {"Min Azimuth", "Max Azimuth"},         // \dump_caps: the model's own range
    }};
    // Both limits must come from the same pair of names, so a configured minimum is never joined
    // to a model's maximum. A pair that is incomplete or implausible gives way to the next.
    for (const auto& [low, high] : names) {
        const auto minimum = number(value(reply, low));
        const auto maximum = number(value(reply, high));
        if (minimum && maximum) {
            const AzimuthRange range{*minimum, *maximum};
            if (range.isPlausible())
                return range;
        }
    }
    return std::nullopt;
}

QString errorText(int code)
{
    // Hamlib's error codes (rig_errcode_e), as rotctld reports them negated.
    static const std::array<const char*, 18> Meanings = {
        "no error",
        "invalid parameter",
        "invalid configuration",
        "out of memory",
        "not implemented",
        "communication timed out",
        "input/output error",
        "internal Hamlib error",
        "protocol error",
        "command rejected by the rotator",
        "command performed, but arguments truncated",
        "function not available",
        "target not available",
        "error talking on the bus",
        "collision on the bus",
        "invalid argument",
        "invalid VFO",
        "argument out of domain of function",
    };
    // Reports carry the code negated, so -5 picks entry 5, "communication timed out". A positive
    // code gives a negative index and, like one past the table, reads "unknown error".
    const int index = -code;
    const QString meaning = index >= 0 && index < static_cast<int>(Meanings.size())
                                ? QLatin1String(Meanings.at(static_cast<std::size_t>(index)))
                                : QStringLiteral("unknown error");
    return QStringLiteral("RPRT %1 (%2)").arg(code).arg(meaning);
}

} // namespace rotctld
