// The database scan on any bytes: read in chunks of any size (so lines and CR LF pairs fall
// across the read-buffer boundary), scanned in place or decoded, it finds the same lines.
#include "common/text_file.h"
#include "fuzz_check.h"
#include "prefix/country_database.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool same(const quorvel::ScanResult& a, const quorvel::ScanResult& b)
{
    return a.error == b.error && a.hitCount == b.hitCount && a.output == b.output && a.overLimit == b.overLimit;
}

constexpr quorvel::Method Methods[] = {quorvel::Method::Exact, quorvel::Method::Partial, quorvel::Method::Any,
                                       quorvel::Method::Compare, quorvel::Method::Call};

} // namespace

// Input: one byte choosing field and method, one byte for the read size, the key up to the first
// NUL (at most 12 bytes), then the database.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const quorvel::Field field = (data[0] & 0x80) ? quorvel::Field::Country : quorvel::Field::Prefix;
    const quorvel::Method method = Methods[(data[0] & 0x7F) % 5];
    const qsizetype chunk = 1 + data[1] % 64;
    const char* rest = reinterpret_cast<const char*>(data + 2);
    qsizetype restSize = qsizetype(size - 2);
    qsizetype keyEnd = 0;
    while (keyEnd < restSize && keyEnd < 12 && rest[keyEnd] != '\0')
        ++keyEnd;
    const QString key = QString::fromLatin1(rest, keyEnd).toUpper();
    const QByteArray database(rest + std::min(keyEnd + 1, restSize), restSize - std::min(keyEnd + 1, restSize));
    // A small output limit, so the cut inside a line is reached as well.
    const qsizetype limit = 40 + (data[1] >> 6) * 100;

    std::int16_t rememberedWhole = 0;
    const quorvel::ScanResult whole = quorvel::scanBytes(database, field, method, key, rememberedWhole, limit);

    QBuffer device;
    device.setData(database);
    CHECK(device.open(QIODevice::ReadOnly));
    std::int16_t rememberedChunked = 0;
    const quorvel::ScanResult chunked =
        quorvel::scanDevice(device, field, method, key, rememberedChunked, limit, chunk);
    CHECK(same(whole, chunked));
    CHECK(rememberedWhole == rememberedChunked);

    std::int16_t rememberedText = 0;
    const QString text = textfile::decode(database).text;
    const quorvel::ScanResult decoded = quorvel::scan(text, field, method, key, rememberedText, limit);
    CHECK(same(whole, decoded));
    CHECK(rememberedWhole == rememberedText);

    CHECK(whole.output.size() <= limit);
    CHECK(whole.overLimit || whole.output.count(QLatin1String("\r\n")) == whole.hitCount);
    CHECK(whole.error == 0 || whole.error == 5);
    return 0;
}
