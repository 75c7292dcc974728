// The map settings file Varnhold.ini on any bytes: loaded, saved and loaded again, it keeps
// what was loaded (as the save writes it: default locators upper-cased, blank history entries
// left out), in whatever encoding the file was read.
#include "app/program_info.h"
#include "common/field_parse.h"
#include "common/map_settings_file.h"
#include "fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString& path()
{
    // In memory where the system has such a folder: every write is synced to disk.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/kestrava-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/kestrava-fuzz-XXXXXX"));
    static const QString file = dir.filePath(QStringLiteral("Varnhold.ini"));
    return file;
}

QStringList withoutBlankEntries(const QStringList& history)
{
    QStringList kept;
    for (const QString& entry : history) {
        if (!entry.trimmed().isEmpty())
            kept << entry;
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile file(path());
        CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    MapSettings loaded;
    MapSettingsFile first(path());
    const MapSettingsFile::LoadResult result = first.load(loaded);
    CHECK(result != MapSettingsFile::LoadResult::Missing);
    CHECK(loaded.homeHistory.size() <= MapSettingsFile::BufferSize);
    CHECK(loaded.targetHistory.size() <= MapSettingsFile::BufferSize);
    if (result == MapSettingsFile::LoadResult::Damaged)
        CHECK(loaded.homeHistory.isEmpty() && loaded.targetHistory.isEmpty());

    // Saved with room for every entry a file can bring in.
    CHECK(first.save(loaded, MapSettingsFile::BufferSize, ProgramInfo().version()));
    MapSettings reloaded;
    MapSettingsFile second(path());
    CHECK(second.load(reloaded) == MapSettingsFile::LoadResult::Loaded);
    CHECK(reloaded.defaultHome == loaded.defaultHome.toUpper());
    CHECK(reloaded.defaultTarget == loaded.defaultTarget.toUpper());
    CHECK(reloaded.mapType == loaded.mapType);
    CHECK(reloaded.currentMap == loaded.currentMap);
    CHECK(reloaded.homeHistory == withoutBlankEntries(loaded.homeHistory));
    CHECK(reloaded.targetHistory == withoutBlankEntries(loaded.targetHistory));
    CHECK(second.encoding() == first.encoding());

    // Saved again, the file does not change any more.
    QFile written(path());
    CHECK(written.open(QIODevice::ReadOnly));
    const QByteArray once = written.readAll();
    written.close();
    CHECK(second.save(reloaded, MapSettingsFile::BufferSize, ProgramInfo().version()));
    CHECK(written.open(QIODevice::ReadOnly));
    CHECK(written.readAll() == once);
    return 0;
}
