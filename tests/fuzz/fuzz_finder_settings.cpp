// The prefix finder settings file Quorvel.ini on any bytes: a file that reads is saved and read
// again to the same settings, and saving those once more writes the same bytes.
#include "fuzz_temp.h"
#include "prefix/finder_settings_file.h"

namespace {

bool same(const quorvel::FinderSettings& a, const quorvel::FinderSettings& b)
{
    return a.searchMethod == b.searchMethod && a.clearNextOutput == b.clearNextOutput && a.textColour == b.textColour &&
           a.backgroundColour == b.backgroundColour && a.userFontName == b.userFontName &&
           a.userFontSize == b.userFontSize && a.userFontBold == b.userFontBold && a.defaultFont == b.defaultFont &&
           a.editorPath == b.editorPath && a.searchField == b.searchField && a.autoSearch == b.autoSearch;
}

// What the window's controls hold after it applied `settings`.
quorvel::FinderControlStates controlsFor(const quorvel::FinderSettings& settings)
{
    return {settings.clearNextOutput, settings.defaultFont, settings.autoSearch, double(settings.userFontSize)};
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzFolder().filePath(QStringLiteral("Quorvel.ini"));
    writeInput(path, data, size);
    quorvel::FinderSettings loaded;
    quorvel::FinderSettingsFile first(path);
    if (!first.loadIni(loaded)) {
        // A failed read leaves the failure font behind.
        CHECK(loaded.userFontName == QLatin1String(quorvel::FallbackFontName));
        CHECK(loaded.userFontSize == quorvel::FallbackFontSize && loaded.userFontBold == quorvel::FallbackFontBold);
        return 0;
    }
    CHECK(first.saveIni(loaded, controlsFor(loaded), QStringLiteral("Quorvel"), QStringLiteral("1.0.2")));
    const QByteArray once = contents(path);
    quorvel::FinderSettings reloaded;
    quorvel::FinderSettingsFile second(path);
    CHECK(second.loadIni(reloaded));
    CHECK(same(reloaded, loaded));
    CHECK(second.saveIni(reloaded, controlsFor(reloaded), QStringLiteral("Quorvel"), QStringLiteral("1.0.2")));
    CHECK(contents(path) == once);
    return 0;
}
