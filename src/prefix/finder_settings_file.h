#pragma once

#include "common/text_file.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The prefix finder settings file Quorvel.ini: 25 positional lines, each value line after a
// bracketed description line that the reader skips. Reads and writes whole files; no widgets.
namespace quorvel {

inline constexpr auto SettingsFileName = "Quorvel.ini";

// The settings the prefix finder window keeps for its output box, options and editor.
struct FinderSettings {
    std::int16_t searchMethod = 0;     // 1 Exact, 2 Partial, 3 Any, 4 Compare, 5 Call
    std::int16_t clearNextOutput = 0;  // only used to set Clear Next Output
    std::int32_t textColour = 0;       // palette number 0-15
    std::int32_t backgroundColour = 0; // palette number 0-15, or 16 for the 3D-light colour
    QString userFontName;
    std::int16_t userFontSize = 0; // points; 0 read from the file means 10
    std::int16_t userFontBold = 0; // non-zero: bold
    std::int16_t defaultFont = 0;  // only used to set the Font switch
    QString editorPath;            // empty: the default editor
    std::int16_t searchField = 0;  // 0 prefix, 1 country, 2 locator
    std::int16_t autoSearch = 0;   // the state of the Auto check box
};

// What the file takes from the window's controls rather than from the settings.
struct FinderControlStates {
    std::int16_t clearNextOutput = 0; // Check3: 1 ticked, 0 unticked
    std::int16_t fontSwitch = 0;      // Check2: 1 user font, 0 standard font
    std::int16_t autoSearch = 0;      // chkAuto: 1 ticked, 0 unticked
    double fontSize = 0;              // the output box's font size at the moment of saving
};

// The user font a failed read or apply leaves behind, and the standard font of the Font switch.
inline constexpr auto FallbackFontName = "Courier New";
inline constexpr std::int16_t FallbackFontSize = 10;
inline constexpr std::int16_t FallbackFontBold = -1;

// A number as the file writes it: a blank or a minus sign, the number, one blank (" 1 ", "-1 ").
QString settingsNumber(std::int32_t value);
// A font size with a fraction as the file writes it: " 9.75 ", " 10 ".
QString settingsNumber(double value);

// The 25 lines of the file. `title` and `version` name the product in the first line.
QStringList settingsLines(const FinderSettings& settings, const FinderControlStates& controls, const QString& title,
                          const QString& version);

// Reads the values of the file's lines into `settings`, each as soon as it is read. Lines 1-19 must
// be there; from line 20 on the file may end anywhere, and what it does not reach keeps its value.
// On failure (too few lines, a number too large for its setting) the user font becomes
// "Courier New", 10, bold, and the values read before the failure stay. Returns false on failure.
bool readSettings(const QStringList& lines, FinderSettings& settings);

// Sets the user font to the failure defaults ("Courier New", 10, bold).
void resetUserFont(FinderSettings& settings);

// The file itself, in the program folder.
class FinderSettingsFile {
public:
    // Larger files are not read: a written file holds well under a kilobyte.
    static constexpr qint64 MaxFileBytes = qint64{1024} * 1024;

    explicit FinderSettingsFile(QString path, textfile::Encoding encoding = textfile::Encoding::Utf8)
        : m_path(std::move(path)), m_encoding(encoding)
    {}
    const QString& path() const { return m_path; }

    // Replaces the file with SettingsLines(); a failed write leaves the old file whole. false on failure.
    bool saveIni(const FinderSettings& settings, const FinderControlStates& controls, const QString& title,
                 const QString& version) const;

    // Reads the file into `settings` (ReadSettings). A missing file, or anything but a plain file of
    // sensible size, fails the read as a file that cannot be opened does.
    bool loadIni(FinderSettings& settings);

    // The encoding of the file as last read; the file is written back in it (UTF-8 for a new file).
    textfile::Encoding encoding() const { return m_encoding; }

private:
    QString m_path;
    textfile::Encoding m_encoding = textfile::Encoding::Utf8;
};

// The 16-colour palette of the colour numbers 0-15 as 0xRRGGBB; nullopt for any other number.
std::optional<std::uint32_t> paletteRgb(std::int32_t number);

// Why the settings file at `path` could not be written, as a run-time error number: 76 when its
// folder is gone, 75 otherwise (no permission, a full disk, a folder in the file's place).
int saveErrorNumber(const QString& path);
// What Save Settings says when the file could not be written: the file, the error number and its text.
QString settingsNotSavedText(const QString& fileName, int error);

} // namespace quorvel
