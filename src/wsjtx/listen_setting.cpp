/*
 * Converts between the listening address and its text, and keeps it and the heard minutes in the
 * settings store. Text is parsed strictly: whatever is not a numeric address with a port becomes
 * nullopt, which callers treat like a setting that is off. Host names are not resolved here.
 */
#include "wsjtx/listen_setting.h"

#include "common/settings_store.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace wsjtx {

namespace {
QString application() { return QString::fromLatin1(SettingsApplication); }
QString section() { return QString::fromLatin1(SettingsSection); }
} // namespace

ListenAddress ListenAddress::loopback(quint16 port) { return {QStringLiteral("127.0.0.1"), port, false, false}; }

QString ListenAddress::text() const
{
    return QStringLiteral("%1:%2").arg(ipv6 ? QStringLiteral("[%1]").arg(host) : host).arg(port);
}

std::optional<ListenAddress> parseListenAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The last colon parts the port from the host, since an IPv6 address has colons of its own:
    // \"[ff02::1]:2237\" splits before 2237. Text without a colon or with nothing before it is
    // refused.
    const qsizetype colon = trimmed.lastIndexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    QString host = trimmed.left(colon);
    const bool bracketed = host.startsWith(u'[') && host.endsWith(u']');
    if (bracketed)
        host = host.mid(1, host.size() - 2);
    else if (host.contains(u':')) // an IPv6 address needs its brackets
        return std::nullopt;
    bool ok = false;
    const uint port = trimmed.mid(colon + 1).toUInt(&ok);
    // Checked while still a wide number; narrowed to 16 bits first, 65537 would pass as port 1.
    if (!ok || port == 0 || port > 65535)
        return std::nullopt;
    const QByteArray bytes = host.toLatin1();
    ListenAddress result;
    result.port = quint16(port);
    char canonical[INET6_ADDRSTRLEN] = {};
    // Brackets decide the family. Writing the parsed bytes back as text gives one spelling per
    // address, so \"[FF02:0:0:0:0:0:0:1]\" and \"[ff02::1]\" compare equal.
    if (in_addr v4{}; !bracketed && inet_pton(AF_INET, bytes.constData(), &v4) == 1) {
        inet_ntop(AF_INET, &v4, canonical, sizeof canonical);
        // The top four bits in host byte order: 239 is 0xef and leaves 0xe, while 192 is 0xc0 and
        // leaves 0xc.
        result.multicast = (ntohl(v4.s_addr) >> 28) == 0xe; // 224.0.0.0/4
    } else if (in6_addr v6{}; bracketed && inet_pton(AF_INET6, bytes.constData(), &v6) == 1) {
        inet_ntop(AF_INET6, &v6, canonical, sizeof canonical);
        result.ipv6 = true;
        result.multicast = v6.s6_addr[0] == 0xff; // ff00::/8
    } else {
        return std::nullopt;
    }
    result.host = QString::fromLatin1(canonical);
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
    // Off is stored as an empty text, which parseListenAddress turns back into nullopt.
    return store.write(application(), section(), QString::fromLatin1(ListenKey), address ? address->text() : QString());
}

int readHeardMinutes(SettingsStore& store)
{
    const std::optional<QString> text = store.read(application(), section(), QString::fromLatin1(HeardMinutesKey));
    bool ok = false;
    const int minutes = text ? text->trimmed().toInt(&ok) : 0;
    // A value out of range is not clamped: 0 or 2000 gives the default of 15, just as a missing or
    // unreadable one does.
    return ok && minutes >= 1 && minutes <= MaxHeardMinutes ? minutes : DefaultHeardMinutes;
}

bool writeHeardMinutes(SettingsStore& store, int minutes)
{
    return store.write(application(), section(), QString::fromLatin1(HeardMinutesKey), QString::number(minutes));
}

} // namespace wsjtx
