// What a rotator daemon sends, on any bytes and cut anywhere: the answers are taken off the front
// and the rest kept, never a crash; taken in two pieces the bytes give the same answers; a position
// or range read from them is a number a rotator can have.
#include "fuzz_check.h"
#include "rotator/azimuth_range.h"
#include "rotator/rotctld_reply.h"

#include <cmath>
#include <cstdint>

namespace {

void checkReplies(const QList<rotctld::Reply>& replies)
{
    for (const rotctld::Reply& reply : replies) {
        CHECK(reply.lines.size() <= rotctld::MaxReplyLines);
        for (const QByteArray& line : reply.lines)
            CHECK(line.size() <= rotctld::MaxLineBytes && !line.contains('\n'));
        if (const std::optional<double> azimuth = rotctld::azimuthOf(reply))
            CHECK(std::isfinite(*azimuth));
        if (const std::optional<AzimuthRange> range = rotctld::rangeOf(reply))
            CHECK(range->isPlausible() && range->minimum < range->maximum);
        CHECK(!rotctld::errorText(reply.code).isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray whole = bytes;
    QString wholeError;
    const QList<rotctld::Reply> replies = rotctld::takeReplies(whole, wholeError);
    checkReplies(replies);
    CHECK(whole.size() <= bytes.size() && bytes.endsWith(whole));

    // The same bytes arriving in two pieces, cut where the first byte says.
    if (wholeError.isEmpty() && !bytes.isEmpty()) {
        const qsizetype cut = qsizetype(std::uint8_t(bytes.at(0))) % (bytes.size() + 1);
        QByteArray pieces = bytes.left(cut);
        QString error;
        QList<rotctld::Reply> inPieces = rotctld::takeReplies(pieces, error);
        if (error.isEmpty()) {
            pieces += bytes.mid(cut);
            inPieces += rotctld::takeReplies(pieces, error);
            CHECK(error.isEmpty());
            CHECK(inPieces.size() == replies.size());
            for (qsizetype i = 0; i < replies.size(); ++i)
                CHECK(inPieces.at(i).lines == replies.at(i).lines && inPieces.at(i).code == replies.at(i).code);
            CHECK(pieces == whole);
        }
    }
    return 0;
}
