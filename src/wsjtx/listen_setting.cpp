#include "wsjtx/listen_setting.h"

#include "common/settings_store.h"

#include <QAbstractSocket>

namespace wsjtx {

namespace {
QString application() { return QString::fromLatin1(SettingsApplication); }
QString section() { return QString::fromLatin1(SettingsSection); }
} // namespace

QString ListenAddress::text() const
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

std::optional<ListenAddress> parseListenAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype colon = trimmed.lastIndexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    QString host = trimmed.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(u':')) // an IPv6 address needs its brackets
        return std::nullopt;
    bool ok = false;
    const uint port = trimmed.mid(colon + 1).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return std::nullopt;
    ListenAddress result;
    if (!result.address.setAddress(host) || result.address.isNull())
        return std::nullopt;
    result.port = quint16(port);
    return result;
}

std::optional<ListenAddress> readListenSetting(SettingsStore& store)
{
    const std::optional<QString> text = store.read(application(), section(), QString::fromLatin1(ListenKey));
    if (!text)
        return std::nullopt;
    return parseListenAddress(*text);
}

bool writeListenSetting(SettingsStore& store, const std::optional<ListenAddress>& address)
{
    return store.write(application(), section(), QString::fromLatin1(ListenKey), address ? address->text() : QString());
}

int readHeardMinutes(SettingsStore& store)
{
    const std::optional<QString> text = store.read(application(), section(), QString::fromLatin1(HeardMinutesKey));
    bool ok = false;
    const int minutes = text ? text->trimmed().toInt(&ok) : 0;
    return ok && minutes >= 1 && minutes <= MaxHeardMinutes ? minutes : DefaultHeardMinutes;
}

bool writeHeardMinutes(SettingsStore& store, int minutes)
{
    return store.write(application(), section(), QString::fromLatin1(HeardMinutesKey), QString::number(minutes));
}

} // namespace wsjtx
