#pragma once

#include "rotator/azimuth_range.h"
#include "rotator/rotator_settings.h"
#include "rotator/rotctld_reply.h"

#include "rotator/tcp_stream.h"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <optional>

// The antenna rotator, driven through Hamlib's rotctld over TCP, without ever waiting on the network:
// every command is queued and answered through signals. Nothing is sent before the first command; the
// connection is made then, and the rotator's range read (\dump_state, else \dump_caps) unless the
// settings fix it. From then on the position is read about once a second, four times as often while
// the antenna turns. Any fault (no daemon, 2 s without an answer, an error report, an answer that is
// not rotctld's, the daemon closing the connection) drops the connection and every command not yet
// answered (none is sent again) and is reported once; the next command connects anew.
class RotatorConnection : public QObject {
    Q_OBJECT
public:
    static constexpr int SilenceMs = 2000;    // an answer (or the connection) takes at most this long
    static constexpr int IdlePollMs = 1000;   // reading the position while the antenna stands
    static constexpr int TurningPollMs = 250; // and while it turns

    explicit RotatorConnection(QObject* parent = nullptr);
    ~RotatorConnection() override;

    // Takes new settings; a changed address or range drops the connection (the next command makes it
    // again). Sends nothing.
    void configure(const RotatorSettings& settings);
    const RotatorSettings& settings() const { return m_settings; }

    // Turns the antenna to `bearing` (degrees clockwise from north) along the shorter of the rotator's
    // ways to it. A turn not yet sent is replaced, not sent as well.
    void turnTo(double bearing);
    // Stops the antenna where it is.
    void stop();
    // Parks the antenna: at the park bearing of the settings, else at the rotator's own park position.
    void park();
    // Reads the position once (and keeps reading it, as after any command).
    void readPosition();
    // Stops reading the position (the connection stays until a fault or the next configure()).
    void stopReading();

    // The antenna's last position read, in rotator degrees (−68, 420); nullopt before the first.
    std::optional<double> position() const { return m_position; }
    // The bearing being turned to; nullopt when the antenna is not turning to one.
    std::optional<double> target() const { return m_target; }
    // Whether the rotator parks at its own position just now.
    bool parking() const { return m_parking; }
    // The range in use: the settings' fixed one, else the one rotctld reported, else nullopt.
    std::optional<AzimuthRange> range() const;
    // The last fault's message; empty when the last command went well.
    QString fault() const { return m_fault; }
    // The status line's text: "Antenna 292°, turning to 112°", "Antenna 292°", the fault, or empty
    // before anything was read.
    QString statusText() const;

signals:
    // The position (rotator degrees) was read.
    void positionRead(double position);
    // The antenna came within the tolerance of the bearing it was turned to.
    void arrived(double bearing);
    // A turn was accepted by rotctld: the antenna turns to `bearing` at rotator position `position`.
    void turning(double bearing, double position);
    // Something went wrong; `message` says what, in a line for the status line.
    void failed(const QString& message);
    // Anything statusText() shows changed.
    void changed();

private:
    enum class Kind { ReadRange, ReadCaps, Turn, Stop, Park, Position };
    struct Command {
        Kind kind = Kind::Position;
        double bearing = 0;  // Turn: the bearing asked for
        bool isPark = false; // Turn: a park at the settings' bearing
    };

    void enqueue(const Command& command);
    void sendNext();
    QByteArray lineFor(Command& command);
    static QByteArray headerFor(Kind kind);
    void handleReadyRead();
    void handleReply(const rotctld::Reply& reply);
    void handleConnected();
    void handleSocketError(TcpStream::Error error);
    void handleDisconnected();
    void handleSilence();
    void schedulePoll();
    void poll();
    void fail(const QString& message);
    void dropConnection();
    bool isTurning() const;
    QString where() const;

    RotatorSettings m_settings;
    TcpStream* m_socket = nullptr;
    QByteArray m_buffer;
    std::deque<Command> m_queue;
    std::optional<Command> m_inFlight;
    std::optional<double> m_sentPosition; // Turn in flight: the position sent
    QTimer m_silence;
    QTimer m_pollTimer;
    bool m_reading = false;    // the position is read regularly
    bool m_rangeAsked = false; // the range was asked of this connection
    std::optional<AzimuthRange> m_reportedRange;
    std::optional<double> m_position;
    std::optional<double> m_previousPosition;
    double m_elevation = 0;
    std::optional<double> m_target;
    std::optional<double> m_targetPosition;
    bool m_parking = false;
    QString m_fault;
};
