#pragma once

#include "prefix/entity_lookup.h"
#include "wsjtx/heard_stations.h"
#include "wsjtx/wsjtx_listener.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

class ProgramFolder;
class SettingsStore;

namespace wsjtx {

// What the program knows from WSJT-X and JTDX while it listens: the station each sender works
// (its Status's DX call and grid), the stations heard (Decode, cleared by Clear), the senders
// running (Heartbeat, Close). One for the program, shared by its windows; off until the setting
// says where to listen.
class WsjtxSession : public QObject {
    Q_OBJECT
public:
    // The station a sender's operator works, as its last Status named it.
    struct Worked {
        QString sender; // the sender's id
        QString call;
        QString grid; // empty when WSJT-X has none
    };

    WsjtxSession(const ProgramFolder& folder, SettingsStore* store, QObject* parent = nullptr);

    // Listens where the stored setting says (or not); false when the socket could not be bound.
    bool applySetting();
    // Listens at a new place (nullopt: off) and stores it; false when it cannot be listened on (the
    // stored setting is then left as it was).
    bool changeSetting(const std::optional<ListenAddress>& address);

    WsjtxListener& listener() { return m_listener; }
    const HeardStations& heard() const { return m_heard; }
    int heardMinutes() const { return m_heardMinutes; }
    void setHeardMinutes(int minutes);
    const std::optional<Worked>& worked() const { return m_worked; }
    // The senders heard from (their ids) and the version each gave in its Heartbeat.
    const QHash<QString, QString>& senders() const { return m_senders; }

    // The entity lookup over the program's cty.dat (null when it cannot be read) and the home locator.
    const entity::Lookup* lookup();
    QString home() const;

    // The clock of the heard list (UTC now); tests set another.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

signals:
    // A sender's Status names another DX call (or grid) than before; call empty when it has none.
    void workedChanged(const wsjtx::WsjtxSession::Worked& worked);
    void heardChanged();
    void sendersChanged();
    void listeningChanged();

private:
    void take(const Message& message);
    void forgetOld();

    const ProgramFolder& m_folder;
    SettingsStore* m_store;
    WsjtxListener m_listener;
    HeardStations m_heard;
    entity::LookupCache m_entities;
    QHash<QString, Status> m_status; // each sender's last Status
    QHash<QString, QString> m_senders;
    std::optional<Worked> m_worked;
    int m_heardMinutes = DefaultHeardMinutes;
    QTimer m_ageTimer;
    std::function<QDateTime()> m_clock;
};

} // namespace wsjtx
