#include "common/map_settings_file.h"

#include "common/damaged_copy.h"
#include "common/field_parse.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <optional>

namespace {

const QString ReservedLine = QStringLiteral("[reserved]");
const QString CommentStart = QStringLiteral(";VARNHOLD, ");
// Written into the comment line of a Latin-1 file: its bytes may happen to be valid UTF-8 as well.
const QString Latin1Mark = QStringLiteral("(Latin-1 text)");

// The map type line: one number with blanks around it (white space, a sign, digits with at most one
// point, at least one digit; ASCII only). Anything else is damage. Told by hand: a regular
// expression would be compiled for this one line on every read.
std::optional<std::int16_t> mapTypeField(const QString& line)
{
    const auto space = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && space(line[i]))
        ++i;
    if (i < n && (line[i] == u'-' || line[i] == u'+'))
        ++i;
    qsizetype digits = 0;
    for (; i < n && digit(line[i]); ++i)
        ++digits;
    if (i < n && line[i] == u'.') {
        ++i;
        for (; i < n && digit(line[i]); ++i)
            ++digits;
    }
    while (i < n && space(line[i]))
        ++i;
    if (digits == 0 || i != n)
        return std::nullopt;
    return fields::toInt16(line);
}

// The default target line: the target as it is, unless the reader of its input field would change
// it (a comma, blanks at either end, a leading quote): then in double quotes, which the reader
// removes. A target read from a file never needs more than that.
QString targetLine(const QString& target)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    const bool changedByReader = target.contains(u',') || target.startsWith(u'"') ||
                                 (!target.isEmpty() && (blank(target.front()) || blank(target.back())));
    if (changedByReader && !target.contains(u'"'))
        return u'"' + target + u'"';
    return target;
}

void appendHistory(QStringList& lines, const QStringList& history, int historyLimit)
{
    const qsizetype count = std::min<qsizetype>(history.size(), std::max(historyLimit, 0));
    for (qsizetype i = 0; i < count; ++i) {
        if (!history.at(i).trimmed().isEmpty())
            lines << history.at(i);
    }
    lines << MapSettingsFile::EndMarker;
}

// Reads lines one after the other; reading past the last line fails.
class LineReader {
public:
    explicit LineReader(const QStringList& lines) : m_lines(lines) {}
    bool atEnd() const { return m_next >= m_lines.size(); }
    std::optional<QString> next()
    {
        if (atEnd())
            return std::nullopt;
        return m_lines.at(m_next++);
    }

private:
    const QStringList& m_lines;
    qsizetype m_next = 0;
};

// Reads history entries up to the end marker or the end of the file into `entries`. Fails on a 53rd
// entry. `lastLine` is the line read just before the section.
bool readSection(LineReader& reader, QString lastLine, QStringList& entries)
{
    while (lastLine.trimmed() != MapSettingsFile::EndMarker && !reader.atEnd()) {
        lastLine = *reader.next();
        if (lastLine.trimmed() == MapSettingsFile::EndMarker || lastLine.isEmpty())
            continue;
        if (entries.size() >= MapSettingsFile::BufferSize)
            return false;
        entries << lastLine;
    }
    return true;
}

} // namespace

QStringList MapSettingsFile::linesFor(const MapSettings& settings, int historyLimit, const QString& version,
                                      textfile::Encoding encoding)
{
    QStringList lines;
    const QString note =
        encoding == textfile::Encoding::Latin1
            ? QStringLiteral("locator map settings of Kestrava ") + Latin1Mark + QStringLiteral(" version ")
            : QStringLiteral("locator map settings of Kestrava version ");
    lines << CommentStart + note + version;
    lines << QStringLiteral("[Default home]") << settings.defaultHome.toUpper();
    lines << QStringLiteral("[Default Target]") << targetLine(settings.defaultTarget.toUpper());
    lines << QStringLiteral("[Map]") << QStringLiteral(" %1 ").arg(settings.mapType) << settings.currentMap;
    lines << QStringLiteral("[Home data]");
    appendHistory(lines, settings.homeHistory, historyLimit);
    lines << QStringLiteral("[Target data]");
    appendHistory(lines, settings.targetHistory, historyLimit);
    for (int i = 0; i < 3; ++i)
        lines << ReservedLine << QStringLiteral(" ");
    return lines;
}

bool MapSettingsFile::save(const MapSettings& settings, int historyLimit, const QString& version)
{
    textfile::Encoding encoding = m_encoding;
    QStringList lines = linesFor(settings, historyLimit, version, encoding);
    // Every value has a line of its own: a value with a line break in it (a map picture whose name
    // holds one) would cut the file into lines that mean something else. Nothing is written then.
    const bool oneLineEach = std::none_of(
        lines.cbegin(), lines.cend(), [](const QString& line) { return line.contains(u'\r') || line.contains(u'\n'); });
    if (!oneLineEach)
        return false;
    if (encoding == textfile::Encoding::Latin1) {
        const bool fits = std::all_of(lines.cbegin(), lines.cend(), [](const QString& line) {
            return std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
        });
        if (!fits) {
            encoding = textfile::Encoding::Utf8;
            lines = linesFor(settings, historyLimit, version, encoding);
        }
    }
    if (!textfile::writeLines(m_path, lines, encoding))
        return false;
    m_encoding = encoding;
    return true;
}

textfile::Encoding MapSettingsFile::encodingOf(QByteArrayView bytes)
{
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    const QString first = QString::fromLatin1(bytes.first(end));
    if (first.startsWith(CommentStart) && first.contains(Latin1Mark))
        return textfile::Encoding::Latin1;
    return textfile::decode(bytes.toByteArray()).encoding;
}

MapSettingsFile::LoadResult MapSettingsFile::load(MapSettings& settings)
{
    // Only a plain file is read: a folder, a pipe or a device of that name would fail or never end.
    const QFileInfo info(m_path);
    if (!info.isFile())
        return LoadResult::Missing;
    // A file far larger than any the program writes is not read at all, so it cannot exhaust memory.
    if (info.size() > MaxFileBytes)
        return LoadResult::Damaged;
    const auto bytes = textfile::readBytes(m_path);
    if (!bytes)
        return LoadResult::Missing;
    m_encoding = encodingOf(*bytes);
    const QStringList lines = textfile::splitLines(
        m_encoding == textfile::Encoding::Latin1 ? QString::fromLatin1(*bytes) : textfile::decode(*bytes).text);
    LineReader reader(lines);

    // The positional head: each value is taken as soon as it is read, so damage further on keeps it.
    std::optional<QString> line;
    for (int i = 0; i < 2; ++i) {
        if (!(line = reader.next()))
            return LoadResult::Damaged;
    }
    if (!(line = reader.next()))
        return LoadResult::Damaged;
    settings.defaultHome = *line;
    if (!reader.next() || !(line = reader.next()))
        return LoadResult::Damaged;
    settings.defaultTarget = fields::inputField(*line);
    if (!reader.next() || !(line = reader.next()))
        return LoadResult::Damaged;
    const auto mapType = mapTypeField(*line);
    if (!mapType)
        return LoadResult::Damaged;
    settings.mapType = *mapType;
    if (!(line = reader.next()))
        return LoadResult::Damaged;
    settings.currentMap = *line;
    if (!(line = reader.next()))
        return LoadResult::Damaged;

    QStringList home;
    QStringList target;
    if (!readSection(reader, *line, home))
        return LoadResult::Damaged;
    if (!(line = reader.next())) // the "[Target data]" line
        return LoadResult::Damaged;
    if (!readSection(reader, *line, target))
        return LoadResult::Damaged;

    settings.homeHistory += home;
    settings.targetHistory += target;
    return LoadResult::Loaded;
}

QString MapSettingsFile::damagedCopyPath(int number) const { return damagedcopy::copyPath(m_path, number); }

QString MapSettingsFile::keepDamagedCopy() const { return damagedcopy::keep(m_path); }

bool addToHistory(QStringList& history, const QString& text, int limit)
{
    if (history.contains(text, Qt::CaseSensitive))
        return false;
    const bool full = history.size() >= limit;
    history << text.toUpper();
    if (full)
        history.removeFirst();
    return true;
}

QString defaultHomeFrom(const QString& path)
{
    MapSettings settings;
    MapSettingsFile file(path);
    if (file.load(settings) == MapSettingsFile::LoadResult::Missing)
        return {};
    return settings.defaultHome.trimmed();
}
