#include "accessories/accessories_logic.h"

#include "common/program_licence.h"

namespace accessories {

QString boxText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += u'\n';
    }
    return text;
}

QByteArray notebookBytes(const QString& boxText, textfile::Encoding encoding)
{
    QString text = boxText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    if (encoding == textfile::Encoding::Latin1 && !textfile::fitsLatin1(text))
        encoding = textfile::Encoding::Utf8;
    QByteArray bytes = textfile::encode(text, encoding);
    // The reader takes a leading EF BB BF as the byte order mark: a text that itself begins with
    // U+FEFF gets the mark in front, so the character survives the next opening.
    if (encoding == textfile::Encoding::Utf8 && text.startsWith(QChar(0xFEFF)))
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

namespace {
const QByteArray Utf8ByteOrderMark = QByteArrayLiteral("\xef\xbb\xbf");
}

NotebookFile readNotebook(const QByteArray& bytes)
{
    const textfile::Decoded decoded = textfile::decode(bytes);
    return {bytes, boxText(textfile::splitLines(decoded.text)), decoded.encoding};
}

QByteArray notebookBytes(const QString& boxText, const NotebookFile& loaded)
{
    if (boxText == loaded.boxText) {
        QByteArray bytes = loaded.bytes;
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes += "\r\n";
        return bytes;
    }
    QByteArray bytes = notebookBytes(boxText, loaded.encoding);
    // The mark only belongs in front of UTF-8 (a Latin-1 file turned UTF-8 never had one).
    if (loaded.encoding == textfile::Encoding::Utf8 && loaded.bytes.startsWith(Utf8ByteOrderMark))
        bytes.prepend(Utf8ByteOrderMark);
    return bytes;
}

ManualChoice chooseManual(std::int16_t selector)
{
    if (selector != 0)
        return {QStringLiteral("quorvel.txt"), QStringLiteral("Help: Manual Quorvel")};
    return {QStringLiteral("varnhold.txt"), QStringLiteral("Help: Manual Varnhold")};
}

QStringList systemInfoTools()
{
    // KDE's and the stand-alone hardware reports first; the desktop system monitors show less
    // but are at hand on most desktops.
    return {QStringLiteral("kinfocenter"),          QStringLiteral("hardinfo2"),           QStringLiteral("hardinfo"),
            QStringLiteral("gnome-system-monitor"), QStringLiteral("mate-system-monitor"), QStringLiteral("lxtask")};
}

QString findSystemInfoTool(const QStringList& tools, const std::function<QString(const QString&)>& findOnPath)
{
    for (const QString& tool : tools) {
        QString path = findOnPath(tool);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString aboutTitle(const ProgramInfo& info) { return QStringLiteral("About ") + info.title; }

QString versionLine(const ProgramInfo& info)
{
    return QStringLiteral("Version %1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision);
}

QString dataNotice()
{
    return QStringLiteral("Country data: cty.dat by Jim Reisert AD1C (country-files.com), version %1, "
                          "MIT licence (see NOTICE-cty.txt). World and sample maps made with Natural Earth "
                          "(public domain).")
        .arg(QLatin1String(CountryDataVersion));
}

QString distributionNotice()
{
    return QStringLiteral("Kestrava is free software: you may use, study, change and pass it on under the GNU "
                          "General Public License, version 3 or later (%1). It comes as it is, without any "
                          "warranty. A donation is never required; it keeps this and the other Oskel projects "
                          "going. - the Kestrava developers")
        .arg(QLatin1String(ProgramLicence));
}

} // namespace accessories
