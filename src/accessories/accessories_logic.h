#pragma once

#include "app/program_info.h"
#include "common/text_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// What the notebook, the manual viewer and the About dialog decide without their windows.
namespace accessories {

// The most of a text file Note-It edits and the manual viewer shows (notes and manuals hold a few
// kilobytes): a larger notebook opens read-only, a larger manual is shown up to here.
inline constexpr qint64 MaxTextBytes = qint64{1024} * 1024;
inline constexpr auto NotebookTooLargeText = "noteit.txt is larger than 1 MB. Note-It shows its beginning read-only "
                                             "and leaves the file as it is.";
inline constexpr auto NotebookTooLargeTitle = "Note-It";
inline constexpr auto ManualCutText = "[The manual is longer than 1 MB: the rest is not shown.]";

// The text a multi-line box shows for a file's lines: every line followed by a line end, the
// last one included.
QString BoxText(const QStringList& lines);

// The bytes of the notebook file for the box's text: the text unchanged, each line end written
// CR LF, nothing added after it (an empty box gives an empty file).
QByteArray NotebookBytes(const QString& boxText, textfile::Encoding encoding);

// Which manual the viewer shows: the prefix finder's for a non-zero selector, the map's for 0.
struct ManualChoice {
    QString fileName;
    QString title;
};
ManualChoice ChooseManual(std::int16_t selector);

// The system-information tools looked for on the path, in order of preference.
QStringList SystemInfoTools();
// The first of `tools` that `findOnPath` finds (it returns the full path, or empty when the
// tool is not there); empty when none is found.
QString FindSystemInfoTool(const QStringList& tools, const std::function<QString(const QString&)>& findOnPath);

// "About Kestrava".
QString AboutTitle(const ProgramInfo& info);
// "Version 1.0.2".
QString VersionLine(const ProgramInfo& info);
// Where the country data and the maps come from, and under which licences.
QString DataNotice();
// The cty.dat version the country database was made from.
inline constexpr const char* CountryDataVersion = "20230502";

} // namespace accessories
