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

bool fail(FinderSettings& settings)
{
    ResetUserFont(settings);
    return false;
}

} // namespace

QString SettingsNumber(std::int32_t value)
{
    // The sign place holds a blank for a number that is not negative.
    return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value) + u' ';
}

QString SettingsNumber(double value)
{
    return QString::fromStdString(geo::SignedNumberText(static_cast<float>(value))) + u' ';
}

QStringList SettingsLines(const FinderSettings& settings, const FinderControlStates& controls, const QString& title,
                          const QString& version)
{
    return {
        QStringLiteral(";Quorvel (c) 2026 the Kestrava developers, %1 version %2").arg(title, version),
        u';' + QLatin1String(ProgramLicence),
        QStringLiteral(";Default startup values:"),
        QStringLiteral("[search methode type 1=EXACT, 2=PARTIAL, 3=ALL, 4=COMPARE, 5=CALL]"),
        SettingsNumber(settings.SearchMethod),
        QStringLiteral("[Clear Next Output -1=YES 0=NO]"),
        SettingsNumber(controls.ClearNextOutput),
        QStringLiteral("[Text Color (between 0 and 15)]"),
        SettingsNumber(settings.TextColour),
        QStringLiteral("[Text Background color (between 0 and 15)]"),
        SettingsNumber(settings.BackgroundColour),
        QStringLiteral("[Fontname (default = Fixedsys)]"),
        settings.UserFontName,
        QStringLiteral("[FontSize]"),
        SettingsNumber(controls.FontSize),
        QStringLiteral("[Fontbold (-1=YES 0=NO)]"),
        SettingsNumber(settings.UserFontBold),
        QStringLiteral("[Defaultfont (0=standard win font)]"),
        SettingsNumber(controls.FontSwitch),
        QStringLiteral("[Default editor (empty = MS wordpad else specify path and filename)]"),
        settings.EditorPath,
        QStringLiteral("[Search Prefix = 0, search country = 1, search locator = 2]"),
        SettingsNumber(settings.SearchField),
        QStringLiteral("[AutoSearch]"),
        SettingsNumber(controls.Auto),
    };
}

void ResetUserFont(FinderSettings& settings)
{
    settings.UserFontName = QString::fromLatin1(FallbackFontName);
    settings.UserFontSize = FallbackFontSize;
    settings.UserFontBold = FallbackFontBold;
}

bool ReadSettings(const QStringList& lines, FinderSettings& settings)
{
    LineReader reader(lines);
    // Lines 1-3 are comments; line 4 describes the first value.
    for (int i = 0; i < 3; ++i) {
        if (!reader.next())
            return fail(settings);
    }

    // Lines 5 to 19: eight values that must all be there.
    std::optional<QString> line;
    if (!(line = reader.value()) || !readNumber(*line, settings.SearchMethod))
        return fail(settings);
    if (!(line = reader.value()) || !readNumber(*line, settings.ClearNextOutput))
        return fail(settings);
    if (!(line = reader.value()) || !readNumber(*line, settings.TextColour))
        return fail(settings);
    if (!(line = reader.value()) || !readNumber(*line, settings.BackgroundColour))
        return fail(settings);
    if (!(line = reader.value()))
        return fail(settings);
    settings.UserFontName = *line;
    if (!(line = reader.value()) || !readNumber(*line, settings.UserFontSize))
        return fail(settings);
    if (!(line = reader.value()) || !readNumber(*line, settings.UserFontBold))
        return fail(settings);
    if (!(line = reader.value()) || !readNumber(*line, settings.DefaultFont))
        return fail(settings);

    // Lines 20 to 25 are optional: reading stops where the file ends.
    if (!(line = reader.value()))
        return true;
    settings.EditorPath = fields::inputField(*line);
    if (!(line = reader.value()))
        return true;
    if (!readNumber(*line, settings.SearchField))
        return fail(settings);
    if (!(line = reader.value()))
        return true;
    if (!readNumber(*line, settings.AutoSearch))
        return fail(settings);
    return true;
}

bool FinderSettingsFile::SaveIni(const FinderSettings& settings, const FinderControlStates& controls,
                                 const QString& title, const QString& version) const
{
    return textfile::writeLines(m_path, SettingsLines(settings, controls, title, version), m_encoding);
}

bool FinderSettingsFile::LoadINI(FinderSettings& settings)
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
    return ReadSettings(file->lines, settings);
}

std::optional<std::uint32_t> PaletteRgb(std::int32_t number)
{
    static constexpr std::uint32_t palette[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    if (number < 0 || number > 15)
        return std::nullopt;
    return palette[number];
}

} // namespace quorvel

namespace quorvel {

int SaveErrorNumber(const QString& path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? errors::PathFileAccessError : errors::PathNotFound;
}

QString SettingsNotSavedText(const QString& fileName, int error)
{
    const QString reason =
        error == errors::PathNotFound ? QStringLiteral("Path not found") : QStringLiteral("Path/File access error");
    return QStringLiteral("Settings not saved: %1 could not be written.\nError nr:%2 (%3)")
        .arg(fileName)
        .arg(error)
        .arg(reason);
}

} // namespace quorvel
