// The prefix finder settings file Quorvel.ini on any bytes: a file that reads is saved and read
// again to the same settings, and saving those once more writes the same bytes.
#include "fuzz_temp.h"
#include "prefix/finder_settings_file.h"

namespace {

bool same(const quorvel::FinderSettings& a, const quorvel::FinderSettings& b)
{
    return a.SearchMethod == b.SearchMethod && a.ClearNextOutput == b.ClearNextOutput && a.TextColour == b.TextColour &&
           a.BackgroundColour == b.BackgroundColour && a.UserFontName == b.UserFontName &&
           a.UserFontSize == b.UserFontSize && a.UserFontBold == b.UserFontBold && a.DefaultFont == b.DefaultFont &&
           a.EditorPath == b.EditorPath && a.SearchField == b.SearchField && a.AutoSearch == b.AutoSearch;
}

// What the window's controls hold after it applied `settings`.
quorvel::FinderControlStates controlsFor(const quorvel::FinderSettings& settings)
{
    return {settings.ClearNextOutput, settings.DefaultFont, settings.AutoSearch, double(settings.UserFontSize)};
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
    if (!first.LoadINI(loaded)) {
        // A failed read leaves the failure font behind.
        CHECK(loaded.UserFontName == QLatin1String(quorvel::FallbackFontName));
        CHECK(loaded.UserFontSize == quorvel::FallbackFontSize && loaded.UserFontBold == quorvel::FallbackFontBold);
        return 0;
    }
    CHECK(first.SaveIni(loaded, controlsFor(loaded), QStringLiteral("Quorvel"), QStringLiteral("1.0.2")));
    const QByteArray once = contents(path);
    quorvel::FinderSettings reloaded;
    quorvel::FinderSettingsFile second(path);
    CHECK(second.LoadINI(reloaded));
    CHECK(same(reloaded, loaded));
    CHECK(second.SaveIni(reloaded, controlsFor(reloaded), QStringLiteral("Quorvel"), QStringLiteral("1.0.2")));
    CHECK(contents(path) == once);
    return 0;
}
