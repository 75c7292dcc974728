// A datagram from the network on any bytes: read, skipped or dropped, never a crash; what is read
// holds only checked texts, and the message grammar gives a grid only where the sender sent one.
#include "fuzz_check.h"
#include "wsjtx/message_text.h"
#include "wsjtx/wsjtx_datagram.h"

#include <cstdint>

namespace {

bool checkedText(const QString& text)
{
    if (text.toUtf8().size() > qsizetype(wsjtx::MaxTextBytes))
        return false;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

void checkGrammar(const QString& text)
{
    const wsjtx::MessageText message = wsjtx::readMessageText(text);
    CHECK(message.grid.isEmpty() || wsjtx::isGrid(message.grid));
    CHECK(message.grid != QLatin1String("RR73"));
    CHECK(message.grid.isEmpty() || !message.from.isEmpty());
    CHECK(message.from.isEmpty() || wsjtx::isCallShaped(message.from));
    CHECK(message.kind != wsjtx::TextKind::FreeText || (message.from.isEmpty() && message.grid.isEmpty()));
    if (message.kind == wsjtx::TextKind::Exchange)
        CHECK(message.to.isEmpty() || wsjtx::isCallShaped(message.to));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const wsjtx::ReadResult read = wsjtx::readDatagram(bytes);
    CHECK(read.message.has_value() == (read.outcome == wsjtx::ReadOutcome::Read));
    CHECK(read.outcome == wsjtx::ReadOutcome::Read || !read.reason.isEmpty());
    if (read.message) {
        const wsjtx::Message& message = *read.message;
        CHECK(message.schema >= wsjtx::OldestSchema && message.schema <= wsjtx::NewestSchema);
        CHECK(checkedText(message.id));
        if (const auto* status = std::get_if<wsjtx::Status>(&message.body)) {
            CHECK(checkedText(status->dxCall) && checkedText(status->dxGrid) && checkedText(status->mode));
        } else if (const auto* decode = std::get_if<wsjtx::Decode>(&message.body)) {
            CHECK(checkedText(decode->text));
            CHECK(decode->timeMs >= -1 && decode->timeMs < 86400000);
            checkGrammar(decode->text);
        } else if (const auto* logged = std::get_if<wsjtx::QsoLogged>(&message.body)) {
            CHECK(!logged->off.isValid() || logged->off.timeSpec() == Qt::UTC);
        }
    }
    // The same bytes as the text of a decode (Latin-1, the grammar's worst case).
    checkGrammar(QString::fromLatin1(bytes.left(256)));
    return 0;
}
