#include "accessories/accessories_logic.h"

namespace accessories {

QString BoxText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += u'\n';
    }
    return text;
}

QByteArray NotebookBytes(const QString& boxText, textfile::Encoding encoding)
{
    QString text = boxText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    QByteArray bytes = textfile::encode(text, encoding);
    // The reader takes a leading EF BB BF as the byte order mark: a text that itself begins with
    // U+FEFF gets the mark in front, so the character survives the next opening.
    if (encoding == textfile::Encoding::Utf8 && text.startsWith(QChar(0xFEFF)))
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

ManualChoice ChooseManual(std::int16_t selector)
{
    if (selector != 0)
        return {QStringLiteral("quorvel.txt"), QStringLiteral("Help: Manual Quorvel")};
    return {QStringLiteral("varnhold.txt"), QStringLiteral("Help: Manual Varnhold")};
}

QStringList SystemInfoTools()
{
    // KDE's and the stand-alone hardware reports first; the desktop system monitors show less
    // but are at hand on most desktops.
    return {QStringLiteral("kinfocenter"),          QStringLiteral("hardinfo2"),           QStringLiteral("hardinfo"),
            QStringLiteral("gnome-system-monitor"), QStringLiteral("mate-system-monitor"), QStringLiteral("lxtask")};
}

QString FindSystemInfoTool(const QStringList& tools, const std::function<QString(const QString&)>& findOnPath)
{
    for (const QString& tool : tools) {
        QString path = findOnPath(tool);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString AboutTitle(const ProgramInfo& info) { return QStringLiteral("About ") + info.title; }

QString VersionLine(const ProgramInfo& info)
{
    return QStringLiteral("Version %1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision);
}

QString DataNotice()
{
    return QStringLiteral("Country data: cty.dat by Jim Reisert AD1C (country-files.com), version %1, "
                          "MIT licence (see NOTICE-cty.txt). World and sample maps made with Natural Earth "
                          "(public domain).")
        .arg(QLatin1String(CountryDataVersion));
}

} // namespace accessories
