/*
 * Turns the messages of a WsjtxListener into the state the windows share: the running senders, the
 * station being worked and the stations heard. The listener hands each message to take(), which
 * updates the matching member and signals the change. applySetting() and changeSetting() start or
 * stop listening, and with it the timer that drops old stations. The constructor only reads the
 * heard time and makes the connections; it does not start listening.
 */
#include "wsjtx/wsjtx_session.h"

#include "common/map_settings_file.h"
#include "common/program_folder.h"
#include "prefix/cty_data.h"

namespace wsjtx {

namespace {
// How often stations past the heard time are forgotten (the list's ages are whole minutes).
constexpr int AgeCheckMs = 15000;
} // namespace

WsjtxSession::WsjtxSession(const ProgramFolder& folder, SettingsStore* store, QObject* parent)
    : QObject(parent), m_folder(folder), m_store(store), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    if (m_store)
        m_heardMinutes = readHeardMinutes(*m_store);
    connect(&m_listener, &WsjtxListener::messageReceived, this, &WsjtxSession::take);
    m_ageTimer.setInterval(AgeCheckMs);
    connect(&m_ageTimer, &QTimer::timeout, this, &WsjtxSession::forgetOld);
}

bool WsjtxSession::applySetting()
{
    const std::optional<ListenAddress> address = m_store ? readListenSetting(*m_store) : std::nullopt;
    // An address that matches but is not being listened on fails this test, so a second call tries
    // it again. Nothing stored and nothing open returns true without a signal.
    if (address == m_listener.address() && m_listener.isListening() == address.has_value())
        return true;
    const bool ok = m_listener.listen(address);
    if (m_listener.isListening())
        m_ageTimer.start();
    else
        m_ageTimer.stop();
    emit listeningChanged();
    return ok;
}

bool WsjtxSession::changeSetting(const std::optional<ListenAddress>& address)
{
    // A setting that cannot be listened on is not kept: the one before stays.
    const bool ok = m_listener.listen(address);
    if (ok && m_store)
        writeListenSetting(*m_store, address);
    if (m_listener.isListening())
        m_ageTimer.start();
    else
        m_ageTimer.stop();
    emit listeningChanged();
    return ok;
}

void WsjtxSession::setHeardMinutes(int minutes)
{
    m_heardMinutes = qBound(1, minutes, MaxHeardMinutes);
    if (m_store)
        writeHeardMinutes(*m_store, m_heardMinutes);
    // A shorter limit takes effect now instead of at the next timer tick, up to 15 seconds later.
    forgetOld();
}

const entity::Lookup* WsjtxSession::lookup()
{
    return m_entities.get(m_folder.file(QString::fromLatin1(cty::CtyFileName)));
}

QString WsjtxSession::home() const { return defaultHomeFrom(m_folder.file(MapSettingsFile::FileName)); }

void WsjtxSession::forgetOld()
{
    if (m_heard.forgetOlderThan(m_clock(), m_heardMinutes))
        emit heardChanged();
}

void WsjtxSession::take(const Message& message)
{
    if (const auto* heartbeat = std::get_if<Heartbeat>(&message.body)) {
        // value() gives an empty string for an unknown id, so contains() is what admits a new
        // sender whose version is empty.
        if (m_senders.value(message.id) != heartbeat->version || !m_senders.contains(message.id)) {
            m_senders.insert(message.id, heartbeat->version);
            emit sendersChanged();
        }
    } else if (const auto* status = std::get_if<Status>(&message.body)) {
        const bool known = m_status.contains(message.id);
        const Status before = m_status.value(message.id);
        m_status.insert(message.id, *status);
        // A Status can come before the first Heartbeat; the sender then has an empty version until
        // the Heartbeat gives one.
        if (!m_senders.contains(message.id)) {
            m_senders.insert(message.id, QString());
            emit sendersChanged();
        }
        const auto same = [](const QString& a, const QString& b) {
            return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
        };
        // Case and outer spaces do not count: 'k1abc ' after 'K1ABC' is no change. A first Status
        // with an empty call sends no workedChanged, while a later switch to an empty call does.
        if (!known || !same(before.dxCall, status->dxCall) || !same(before.dxGrid, status->dxGrid)) {
            m_worked = Worked{message.id, status->dxCall.trimmed().toUpper(), status->dxGrid.trimmed().toUpper()};
            if (known || !m_worked->call.isEmpty())
                emit workedChanged(*m_worked);
        }
    } else if (const auto* decode = std::get_if<Decode>(&message.body)) {
        // The frequency and mode come from the sender's last Status or, before one has arrived,
        // from a default-constructed Status.
        const Status last = m_status.value(message.id);
        m_heard.setLookup(lookup());
        m_heard.setHome(home());
        if (m_heard.add(*decode, last.dialFrequency, last.mode, m_clock()))
            emit heardChanged();
    } else if (std::holds_alternative<Clear>(message.body)) {
        m_heard.clear();
        emit heardChanged();
    } else if (std::holds_alternative<Close>(message.body)) {
        // With the last Status gone, the next one from this id counts as its first again.
        m_status.remove(message.id);
        if (m_senders.remove(message.id) > 0)
            emit sendersChanged();
    }
}

} // namespace wsjtx
