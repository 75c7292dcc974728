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
QString boxText(const QStringList& lines);

// The bytes of the notebook file for the box's text: the text unchanged, each line end written
// CR LF, nothing added after it (an empty box gives an empty file). A Latin-1 file that cannot
// hold a character of the text ("€", Cyrillic) is written in UTF-8 instead, never with a "?".
QByteArray notebookBytes(const QString& boxText, textfile::Encoding encoding);

// The notebook file as it was read: its bytes, the text the box shows for them (every line,
// ended at CR LF, lone CR or lone LF, followed by a line end) and their encoding.
struct NotebookFile {
    QByteArray bytes;
    QString boxText;
    textfile::Encoding encoding = textfile::Encoding::Utf8;
};
NotebookFile readNotebook(const QByteArray& bytes);

// The bytes to write back for the box's text. A box left as it was loaded gives the bytes read,
// a leading byte order mark and lone LF or CR line ends included; only a last line without a line
// end gains CR LF. Changed text is written as above, behind the file's byte order mark.
QByteArray notebookBytes(const QString& boxText, const NotebookFile& loaded);

// Which manual the viewer shows: the prefix finder's for a non-zero selector, the map's for 0.
struct ManualChoice {
    QString fileName;
    QString title;
};
ManualChoice chooseManual(std::int16_t selector);

// The system-information tools looked for on the path, in order of preference.
QStringList systemInfoTools();
// The first of `tools` that `findOnPath` finds (it returns the full path, or empty when the
// tool is not there); empty when none is found.
QString findSystemInfoTool(const QStringList& tools, const std::function<QString(const QString&)>& findOnPath);

// "About Kestrava".
QString aboutTitle(const ProgramInfo& info);
// "Version 1.0.2".
QString versionLine(const ProgramInfo& info);
// Where the country data and the maps come from, and under which licences.
QString dataNotice();
// The About dialog's notice on the terms of distribution (the program's licence) and on donations.
QString distributionNotice();
// The cty.dat version the country database was made from.
inline constexpr const char* CountryDataVersion = "20230502";

} // namespace accessories
