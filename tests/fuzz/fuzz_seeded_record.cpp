// The seeding record (.kestrava-seeded.json) on any bytes: whatever it says, a copy the user
// changed is never replaced (the record would need the SHA-256 of the user's own bytes for that),
// the record is written back as a sound one, and a kept file is told about once.
#include "common/seeded_data.h"
#include "fuzz_temp.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QByteArray Installed = " 0000 DL                DL     14  Fed. Rep. of Germany\r\n";
const QByteArray Edited = " 0000 DL                DL     14  Fed. Rep. of Germany\r\n 0000 XX9  My own\r\n";

void write(const QString& path, const QByteArray& bytes)
{
    writeInput(path, reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = [] {
        QDir().mkpath(fuzzFolder().filePath(QStringLiteral("installed")));
        QDir().mkpath(fuzzFolder().filePath(QStringLiteral("user")));
        write(fuzzFolder().filePath(QStringLiteral("installed/country.txt")), Installed);
        return true;
    }();
    CHECK(prepared);
    const QString installed = fuzzFolder().filePath(QStringLiteral("installed"));
    const QString user = fuzzFolder().filePath(QStringLiteral("user"));
    const QString record = user + u'/' + QString::fromUtf16(seededdata::SeededDataRecordName);
    write(user + QStringLiteral("/country.txt"), Edited);
    writeInput(record, data, size);

    const seededdata::Outcome outcome = seededdata::synchronise(installed, user);
    const QByteArray editedHash = QCryptographicHash::hash(Edited, QCryptographicHash::Sha256).toHex();
    const bool recordNamesTheEdit =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).contains(editedHash);
    if (!recordNamesTheEdit) {
        CHECK(read(user + QStringLiteral("/country.txt")) == Edited);
        CHECK(outcome.kept == QStringList{QStringLiteral("country.txt")});
        CHECK(outcome.failed.isEmpty());
    }

    // Written back as a sound record that knows the installed version was told about.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(read(record), &error);
    CHECK(error.error == QJsonParseError::NoError && document.isObject());
    const QJsonObject entry =
        document.object().value(QLatin1String("files")).toObject().value("country.txt").toObject();
    if (!recordNamesTheEdit) {
        CHECK(entry.value(QLatin1String("noticed")).toString().toLatin1() ==
              QCryptographicHash::hash(Installed, QCryptographicHash::Sha256).toHex());
        // Told once: the next start says nothing more.
        CHECK(seededdata::synchronise(installed, user).notices.isEmpty());
    }
    return 0;
}
