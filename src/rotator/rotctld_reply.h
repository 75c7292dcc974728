#pragma once

#include "rotator/azimuth_range.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The answers of Hamlib's rotator daemon rotctld in its extended protocol (commands prefixed with
// "+"): a first line naming the command ("get_pos:"), lines of "Name: value", and "RPRT n" at the
// end, n being 0 or a negative Hamlib error code.
namespace rotctld {

// Longest line an answer may have, and most lines: rotctld's longest answer (\dump_caps) has about a
// hundred lines of well under a hundred bytes. Anything beyond is not rotctld.
inline constexpr qsizetype MaxLineBytes = 1024;
inline constexpr qsizetype MaxReplyLines = 400;

// One complete answer.
struct Reply {
    QList<QByteArray> lines; // the lines before "RPRT", without their line ends
    int code = 0;            // the number after "RPRT"
};

// Takes the complete answers off the front of `buffer` (bytes read so far) and leaves the rest.
// `error` is set, and nothing more is taken, when the bytes cannot be rotctld's: a line longer than
// MaxLineBytes, more than MaxReplyLines lines, bytes that are not printable text, an "RPRT" line
// without a number.
QList<Reply> takeReplies(QByteArray& buffer, QString& error);

// The value of the line "Name: value" (the first with that name), trimmed; nullopt without one.
std::optional<QByteArray> value(const Reply& reply, const QByteArray& name);

// The azimuth of a get_pos answer ("Azimuth: 292.00"); nullopt when it has none that is a number.
std::optional<double> azimuthOf(const Reply& reply);

// The range of a \dump_state or \dump_caps answer ("Minimum Azimuth:"/"Maximum Azimuth:" or "Min
// Azimuth:"/"Max Azimuth:"); nullopt when it gives none that a rotator can have.
std::optional<AzimuthRange> rangeOf(const Reply& reply);

// What a Hamlib error code means: "RPRT -1 (invalid parameter)".
QString errorText(int code);

} // namespace rotctld
