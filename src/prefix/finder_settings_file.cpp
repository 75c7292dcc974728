#include "prefix/finder_settings_file.h"

#include "common/error_numbers.h"
#include "common/program_licence.h"

#include "common/field_parse.h"
#include "geo/number_text.h"

#include <QFileInfo>

namespace quorvel {

namespace {

// Takes the file's lines one after the other; reading past the last line fails.
class LineReader {
public:
    explicit LineReader(const QStringList& lines) : m_lines(lines) {}
    std::optional<QString> next()
    {
        if (m_next >= m_lines.size())
            return std::nullopt;
        return m_lines.at(m_next++);
    }
    // Drops a description line and takes the value line after it.
    std::optional<QString> value()
    {
        if (!next())
            return std::nullopt;
        return next();
    }

private:
    const QStringList& m_lines;
    qsizetype m_next = 0;
};

bool readNumber(const QString& line, std::int16_t& target)
{
    const auto value = fields::toInt16(line);
    if (!value)
        return false;
    target = *value;
    return true;
}

bool readNumber(const QString& line, std::int32_t& target)
{
    const auto value = fields::toInt32(line);
    if (!value)
        return false;
    target = *value;
    return true;
}

// The editor path is read as a field: leading and trailing blanks go, a comma ends it, and a path in
// double quotes is taken whole. A path that would not read back as itself (one with a comma, or with
// blanks at an end) is written in quotes; any other path is written as it is.
QString editorPathLine(const QString& path)
{
    if (fields::inputField(path) == path || path.contains(u'"'))
        return path;
    return u'"' + path + u'"';
}

bool fail(FinderSettings& settings)
{
    resetUserFont(settings);
    return false;
}

} // namespace

QString settingsNumber(std::int32_t value)
{
    // The sign place holds a blank for a number that is not negative.
    return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value) + u' ';
}

QString settingsNumber(double value)
{
    return QString::fromStdString(geo::SignedNumberText(static_cast<float>(value))) + u' ';
}

QStringList settingsLines(const FinderSettings& settings, const FinderControlStates& controls, const QString& title,
                          const QString& version)
{
    return {
        QStringLiteral(";Quorvel (c) 2026 the Kestrava developers, %1 version %2").arg(title, version),
        u';' + QLatin1String(ProgramLicence),
        QStringLiteral(";Default startup values:"),
        QStringLiteral("[search methode type 1=EXACT, 2=PARTIAL, 3=ALL, 4=COMPARE, 5=CALL]"),
        settingsNumber(settings.searchMethod),
        QStringLiteral("[Clear Next Output -1=YES 0=NO]"),
        settingsNumber(controls.clearNextOutput),
        QStringLiteral("[Text Color (between 0 and 15)]"),
        settingsNumber(settings.textColour),
        QStringLiteral("[Text Background color (between 0 and 15)]"),
        settingsNumber(settings.backgroundColour),
        QStringLiteral("[Fontname (default = Fixedsys)]"),
        settings.userFontName,
        QStringLiteral("[FontSize]"),
        settingsNumber(controls.fontSize),
        QStringLiteral("[Fontbold (-1=YES 0=NO)]"),
        settingsNumber(settings.userFontBold),
        QStringLiteral("[Defaultfont (0=standard win font)]"),
        settingsNumber(controls.fontSwitch),
        QStringLiteral("[Default editor (empty = MS wordpad else specify path and filename)]"),
        editorPathLine(settings.editorPath),
        QStringLiteral("[Search Prefix = 0, search country = 1, search locator = 2]"),
        settingsNumber(settings.searchField),
        QStringLiteral("[AutoSearch]"),
        settingsNumber(controls.autoSearch),
    };
}

void resetUserFont(FinderSettings& settings)
{
    settings.userFontName = QString::fromLatin1(FallbackFontName);
    settings.userFontSize = FallbackFontSize;
    settings.userFontBold = FallbackFontBold;
}

bool readSettings(const QStringList& lines, FinderSettings& settings)
{
    LineReader reader(lines);
    // Lines 1-3 are comments; line 4 describes the first value.
    for (int i = 0; i < 3; ++i) {
        if (!reader.next())
            return fail(settings);
    }

    // Lines 5 to 19: eight values that must all be there.
    std::optional<QString> line;
    if (!(line = reader.value()) || !readNumber(*line, settings.searchMethod))
        return fail(settings);
    if (!(line = reader.value()) || !readNumber(*line, settings.clearNextOutput))
        return fail(settings);
    if (!(line = reader.value()) || !readNumber(*line, settings.textColour))
        return fail(settings);
    if (!(line = reader.value()) || !readNumber(*line, settings.backgroundColour))
        return fail(settings);
    if (!(line = reader.value()))
        return fail(settings);
    settings.userFontName = *line;
    if (!(line = reader.value()) || !readNumber(*line, settings.userFontSize))
        return fail(settings);
    if (!(line = reader.value()) || !readNumber(*line, settings.userFontBold))
        return fail(settings);
    if (!(line = reader.value()) || !readNumber(*line, settings.defaultFont))
        return fail(settings);

    // Lines 20 to 25 are optional: reading stops where the file ends.
    if (!(line = reader.value()))
        return true;
    settings.editorPath = fields::inputField(*line);
    if (!(line = reader.value()))
        return true;
    if (!readNumber(*line, settings.searchField))
        return fail(settings);
    if (!(line = reader.value()))
        return true;
    if (!readNumber(*line, settings.autoSearch))
        return fail(settings);
    return true;
}

bool FinderSettingsFile::saveIni(const FinderSettings& settings, const FinderControlStates& controls,
                                 const QString& title, const QString& version) const
{
    const QStringList lines = settingsLines(settings, controls, title, version);
    return textfile::writeLines(m_path, lines, textfile::encodingThatReadsBack(lines, m_encoding));
}

bool FinderSettingsFile::loadIni(FinderSettings& settings)
{
    // Only a plain file is read: a folder, a pipe or a device of that name would fail or never end,
    // and a file far larger than any the program writes is not one of its settings files.
    const QFileInfo info(m_path);
    if (!info.isFile() || info.size() > MaxFileBytes)
        return fail(settings);
    const auto file = textfile::readLines(m_path);
    if (!file)
        return fail(settings);
    m_encoding = file->encoding;
    return readSettings(file->lines, settings);
}

std::optional<std::uint32_t> paletteRgb(std::int32_t number)
{
    static constexpr std::uint32_t Palette[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    if (number < 0 || number > 15)
        return std::nullopt;
    return Palette[number];
}

} // namespace quorvel

namespace quorvel {

int saveErrorNumber(const QString& path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? errors::PathFileAccessError : errors::PathNotFound;
}

QString settingsNotSavedText(const QString& fileName, int error)
{
    const QString reason =
        error == errors::PathNotFound ? QStringLiteral("Path not found") : QStringLiteral("Path/File access error");
    return QStringLiteral("Settings not saved: %1 could not be written.\nError nr:%2 (%3)")
        .arg(fileName)
        .arg(error)
        .arg(reason);
}

} // namespace quorvel
