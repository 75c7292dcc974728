/*
 * Drives rotctld over one TCP stream as a queue of commands, of which at most one awaits its
 * answer. The public commands go through enqueue(), which connects if there is no socket;
 * sendNext() writes the front command, and handleReadyRead() passes each complete reply to
 * handleReply(), which matches it to m_inFlight, updates the state and sends the next. One timer
 * limits the wait for a connection or an answer, the other spaces the position reads. Faults of
 * the connection or the protocol end in fail(), which clears the queue and drops the socket, while
 * a refused command leaves a message and keeps the connection.
 */
#include "rotator/rotator_connection.h"

#include <algorithm>
#include <cmath>

namespace {
// A position that moved less than this between two reads is standing still.
constexpr double StandingStill = 0.05;
// The range of a rotator that reports none.
constexpr AzimuthRange UsualRange{0, 360};
} // namespace

RotatorConnection::RotatorConnection(QObject* parent) : QObject(parent)
{
    m_silence.setSingleShot(true);
    m_silence.setInterval(SilenceMs);
    connect(&m_silence, &QTimer::timeout, this, &RotatorConnection::handleSilence);
    m_pollTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &RotatorConnection::poll);
}

// Drops the socket without a signal. Its slots are disconnected first, so aborting it cannot call
// into an object being destroyed.
RotatorConnection::~RotatorConnection() { dropConnection(); }

void RotatorConnection::configure(const RotatorSettings& settings)
{
    // Compared before m_settings is overwritten. A change of the park bearing or the tolerance
    // alone keeps the connection, the queue and a turn under way.
    const bool sameRotator =
        settings.host == m_settings.host && settings.port == m_settings.port && settings.range == m_settings.range;
    m_settings = settings;
    if (!sameRotator) {
        dropConnection();
        m_queue.clear();
        m_inFlight.reset();
        m_silence.stop();
        m_pollTimer.stop();
        m_reading = false;
        m_reportedRange.reset();
        m_position.reset();
        m_previousPosition.reset();
        m_target.reset();
        m_targetPosition.reset();
        m_parking = false;
        m_fault.clear();
    }
    // Sent even when the rotator is the same, because listeners also read the settings through
    // this object.
    emit changed();
}

void RotatorConnection::turnTo(double bearing)
{
    m_fault.clear();
    // A turn not yet sent gives way to this one.
    std::erase_if(m_queue, [](const Command& c) { return c.kind == Kind::Turn || c.kind == Kind::Park; });
    // Only waiting turns were removed; one already sent stays in flight, and this one follows it.
    // The bearing is folded here, so -30 is queued, and later reported as the target, as 330.
    enqueue({Kind::Turn, azimuth::normalised(bearing), false});
}

void RotatorConnection::stop()
{
    m_fault.clear();
    // Whatever turn waits to be sent would undo the stop.
    std::erase_if(m_queue, [](const Command& c) { return c.kind == Kind::Turn || c.kind == Kind::Park; });
    enqueue({Kind::Stop, 0, false});
}

void RotatorConnection::park()
{
    m_fault.clear();
    std::erase_if(m_queue, [](const Command& c) { return c.kind == Kind::Turn || c.kind == Kind::Park; });
    // A park bearing from the settings travels as an ordinary turn, so it gets a target, is
    // reported by arrived() and reads "turning to". The rotator's own park has no known bearing
    // and is tracked by m_parking instead.
    if (m_settings.park)
        enqueue({Kind::Turn, *m_settings.park, true});
    else
        enqueue({Kind::Park, 0, false});
}

void RotatorConnection::readPosition()
{
    m_fault.clear();
    enqueue({Kind::Position, 0, false});
}

void RotatorConnection::stopReading()
{
    // An answer still due is handled as usual, but schedulePoll() starts no timer while this is
    // false. The next command of any kind sets it again.
    m_reading = false;
    m_pollTimer.stop();
}

std::optional<AzimuthRange> RotatorConnection::range() const
{
    if (const auto fixed = m_settings.fixedRange())
        return fixed;
    return m_reportedRange;
}

QString RotatorConnection::statusText() const
{
    // A fault hides the position until a new command clears it.
    if (!m_fault.isEmpty())
        return m_fault;
    if (!m_position)
        return {};
    // The position is in rotator degrees and is folded for display: -68 reads as "292°" and 420 as
    // "60°".
    QString text = QStringLiteral("Antenna ") + azimuth::degreesText(*m_position);
    if (m_target)
        text += QStringLiteral(", turning to ") + azimuth::degreesText(*m_target);
    else if (m_parking)
        text += QStringLiteral(", parking");
    return text;
}

// The one way into the queue for commands from the user and from poll(). The command is stored
// before the socket is looked at, so one given while the connection is being made waits there
// until handleConnected() sends it.
void RotatorConnection::enqueue(const Command& command)
{
    if (!m_settings.isSetUp()) {
        fail(QStringLiteral("No rotator is set up (Rotator\u2026)"));
        return;
    }
    m_reading = true;
    if (command.kind == Kind::Position) {
        // One read answers everybody who asked, so a second is not queued while one waits or is in
        // flight. Otherwise reads could pile up behind a slow answer.
        const bool asked =
            (m_inFlight && m_inFlight->kind == Kind::Position) ||
            std::any_of(m_queue.cbegin(), m_queue.cend(), [](const Command& c) { return c.kind == Kind::Position; });
        if (asked)
            return;
    }
    m_queue.push_back(command);
    if (!m_socket) {
        m_socket = new TcpStream(this);
        connect(m_socket, &TcpStream::connected, this, &RotatorConnection::handleConnected);
        connect(m_socket, &TcpStream::readyRead, this, &RotatorConnection::handleReadyRead);
        connect(m_socket, &TcpStream::errorOccurred, this, &RotatorConnection::handleSocketError);
        // What belongs to one connection starts afresh with it: half an answer left in the buffer
        // would be taken for the start of the first new one, and the range is asked again.
        m_buffer.clear();
        m_rangeAsked = false;
        m_reportedRange.reset();
        m_socket->connectToHost(m_settings.host, m_settings.port);
        // The same timer that limits answers limits the connecting; handleConnected() stops it.
        m_silence.start();
        return;
    }
    sendNext();
}

void RotatorConnection::handleConnected()
{
    m_silence.stop();
    // Put ahead of the command that caused the connection, since a turn needs the range to choose
    // its position. A first turn is thus sent after the range and, if none is known yet, the
    // position.
    if (!m_settings.fixedRange() && !m_rangeAsked) {
        m_rangeAsked = true;
        m_queue.push_front({Kind::ReadRange, 0, false});
    }
    sendNext();
}

// With the leading "+" that lineFor() writes, rotctld begins its answer with the long name of the
// command. That name ties an answer to the command in flight and exposes a peer that is not
// rotctld.
QByteArray RotatorConnection::headerFor(Kind kind)
{
    switch (kind) {
    case Kind::ReadRange: return "dump_state:";
    case Kind::ReadCaps: return "dump_caps:";
    case Kind::Turn: return "set_pos:";
    case Kind::Stop: return "stop:";
    case Kind::Park: return "park:";
    case Kind::Position: return "get_pos:";
    }
    return {};
}

void RotatorConnection::sendNext()
{
    // The loop ends once a command is in flight, because answers are matched to that one alone. It
    // goes round again when a read is put before a turn or when lineFor() gives no line.
    while (!m_inFlight && !m_queue.empty() && m_socket && m_socket->state() == TcpStream::State::Connected) {
        Command command = m_queue.front();
        m_queue.pop_front();
        if (command.kind == Kind::Turn && !m_position) {
            // The shorter way depends on where the antenna stands: read that first.
            m_queue.push_front(command);
            m_queue.push_front({Kind::Position, 0, false});
            continue;
        }
        const QByteArray line = lineFor(command);
        if (line.isEmpty())
            continue; // a turn the rotator cannot make, already reported
        // The silence timer is restarted for each command, so the limit counts from its own
        // sending and not from the start of the queue.
        m_inFlight = command;
        m_socket->write(line + '\n');
        m_silence.start();
    }
}

QByteArray RotatorConnection::lineFor(Command& command)
{
    switch (command.kind) {
    case Kind::ReadRange: return "+\\dump_state";
    case Kind::ReadCaps: return "+\\dump_caps";
    case Kind::Stop: return "+S";
    case Kind::Park: return "+K";
    case Kind::Position: return "+p";
    case Kind::Turn: break;
    }
    // Falls back to 0 to 360 when neither the settings nor rotctld gave a range. With a range of 0
    // to 450 and the antenna at 400, a bearing of 60 could be 60 or 420; 420 is only 20 away, so
    // the line reads "+P 420.00" followed by the elevation.
    const AzimuthRange usable = range().value_or(UsualRange);
    const std::optional<double> position = azimuth::positionFor(command.bearing, m_position.value_or(0), usable);
    if (!position) {
        m_fault = QStringLiteral("The rotator cannot turn to %1: outside its range %2")
                      .arg(azimuth::degreesText(command.bearing), usable.text());
        emit failed(m_fault);
        emit changed();
        return {};
    }
    // Kept apart from the bearing because arrival is judged in rotator degrees: here 420, not 60.
    m_sentPosition = *position;
    // The command takes both angles, so the elevation last read is sent back with it, or 0 if none
    // was read.
    return "+P " + QByteArray::number(*position, 'f', 2) + ' ' + QByteArray::number(m_elevation, 'f', 2);
}

void RotatorConnection::handleReadyRead()
{
    if (!m_socket)
        return;
    m_buffer += m_socket->readAll();
    QString error;
    const QList<rotctld::Reply> replies = rotctld::takeReplies(m_buffer, error);
    // Compared by address, not just tested for null: a slot on failed() may give a new command and
    // so open another socket, to which the remaining replies do not belong. The old socket is
    // deleted later, so its address is not reused meanwhile.
    const TcpStream* socket = m_socket;
    for (const rotctld::Reply& reply : replies) {
        handleReply(reply);
        if (m_socket != socket)
            return; // a fault dropped the connection
    }
    if (!error.isEmpty()) {
        fail(QStringLiteral("%1 is not rotctld: it %2").arg(where(), error));
        return;
    }
    // An answer that begins wrongly is known to be no answer before its end (which may never come).
    const qsizetype firstEnd = m_buffer.indexOf('\n');
    // What is left in the buffer is an answer not yet complete, and its first full line must
    // already carry the header of the command in flight. A peer greeting with "HELLO" is thus
    // reported at once instead of after the silence limit.
    if (firstEnd >= 0 && (!m_inFlight || !m_buffer.startsWith(headerFor(m_inFlight->kind)))) {
        // At most 40 bytes are quoted, to keep the message to one short line.
        QByteArray first = m_buffer.left(std::min<qsizetype>(firstEnd, 40));
        if (first.endsWith('\r'))
            first.chop(1);
        fail(m_inFlight
                 ? QStringLiteral("%1 is not rotctld: it answered \"%2\"").arg(where(), QString::fromLatin1(first))
                 : QStringLiteral("%1 is not rotctld: it answered when nothing was asked").arg(where()));
    }
}

void RotatorConnection::handleReply(const rotctld::Reply& reply)
{
    if (!m_inFlight) {
        fail(QStringLiteral("%1 is not rotctld: it answered when nothing was asked").arg(where()));
        return;
    }
    // Copied, because m_inFlight is emptied before the copy is used below.
    const Command command = *m_inFlight;
    if (reply.lines.isEmpty() || !reply.lines.first().startsWith(headerFor(command.kind))) {
        const QString first = reply.lines.isEmpty() ? QString() : QString::fromLatin1(reply.lines.first().left(40));
        fail(QStringLiteral("%1 is not rotctld: it answered \"%2\"").arg(where(), first));
        return;
    }
    m_silence.stop();
    // Emptied before any signal goes out, so a slot that gives a command can have it sent at once.
    // The sendNext() at the end then finds it in flight and sends nothing over it.
    m_inFlight.reset();
    const bool ok = reply.code == 0;
    switch (command.kind) {
    case Kind::ReadRange:
    case Kind::ReadCaps:
        // A failed range query is no fault. Without a range from the first query the second goes
        // to the front, ahead of a waiting turn; if that gives none either, lineFor() uses its
        // usual range.
        m_reportedRange = ok ? rotctld::rangeOf(reply) : std::nullopt;
        if (!m_reportedRange && command.kind == Kind::ReadRange)
            m_queue.push_front({Kind::ReadCaps, 0, false});
        break;
    case Kind::Turn:
        if (ok) {
            // The target is set on acceptance, not on sending, so the status line does not
            // announce a turn that rotctld refused.
            m_target = command.bearing;
            m_targetPosition = m_sentPosition;
            m_parking = false;
            emit turning(command.bearing, m_sentPosition.value_or(command.bearing));
        } else {
            m_fault = QStringLiteral("rotctld at %1 refused to turn to %2 (position %3): %4")
                          .arg(where(), azimuth::degreesText(command.bearing),
                               QString::number(m_sentPosition.value_or(command.bearing), 'f', 0),
                               rotctld::errorText(reply.code));
            emit failed(m_fault);
        }
        break;
    case Kind::Stop:
    case Kind::Park:
        if (ok) {
            // Both commands end a turn under way, so its target is dropped without arrived() being
            // sent.
            m_target.reset();
            m_targetPosition.reset();
            m_parking = command.kind == Kind::Park;
        } else {
            m_fault = QStringLiteral("rotctld at %1 refused to %2: %3")
                          .arg(where(), command.kind == Kind::Stop ? QStringLiteral("stop") : QStringLiteral("park"),
                               rotctld::errorText(reply.code));
            emit failed(m_fault);
        }
        break;
    case Kind::Position: {
        if (!ok) {
            // A rotator that cannot tell its position is not asked again until the user asks.
            m_reading = false;
            m_fault = QStringLiteral("rotctld at %1 could not read the position: %2")
                          .arg(where(), rotctld::errorText(reply.code));
            emit failed(m_fault);
            break;
        }
        const std::optional<double> position = rotctld::azimuthOf(reply);
        if (!position) {
            fail(QStringLiteral("%1 is not rotctld: its position has no azimuth").arg(where()));
            return;
        }
        bool elevationOk = false;
        // An answer without a readable elevation is accepted and leaves the earlier value in
        // place.
        const double elevation = rotctld::value(reply, "Elevation").value_or(QByteArray()).toDouble(&elevationOk);
        if (elevationOk && std::isfinite(elevation))
            m_elevation = elevation;
        // The last two reads are kept, since their difference is what tells moving from standing.
        m_previousPosition = m_position;
        m_position = position;
        // No position is known for the rotator's own park, so two reads less than 0.05 apart end
        // it: 90.00 then 90.03 does, 90.00 then 90.20 does not.
        if (m_parking && m_previousPosition && std::abs(*m_previousPosition - *position) < StandingStill)
            m_parking = false;
        emit positionRead(*position);
        // Measured against the position sent, not the bearing: for a turn sent as 420, a read of
        // 60 is the same direction but a full turn short.
        if (m_target && m_targetPosition && std::abs(*position - *m_targetPosition) <= m_settings.tolerance) {
            // Copied so that the target can be cleared before arrived() goes out; a slot then sees
            // no turn under way and may start another without its target being wiped afterwards.
            const double reached = *m_target;
            m_target.reset();
            m_targetPosition.reset();
            emit arrived(reached);
        }
        break;
    }
    }
    emit changed();
    sendNext();
    // The next read is timed from an answer, not at a fixed beat, so a slow rotator is not sent
    // reads faster than it answers them.
    schedulePoll();
}

void RotatorConnection::handleSocketError(TcpStream::Error error)
{
    switch (error) {
    case TcpStream::Error::ConnectionRefused:
        fail(QStringLiteral("No rotator at %1: connection refused (is rotctld running?)").arg(where()));
        break;
    case TcpStream::Error::HostNotFound: fail(QStringLiteral("No rotator at %1: host not found").arg(where())); break;
    case TcpStream::Error::RemoteClosed: handleDisconnected(); break;
    case TcpStream::Error::Other:
        fail(QStringLiteral("rotctld at %1: %2").arg(where(), m_socket ? m_socket->errorString() : QString()));
        break;
    }
}

void RotatorConnection::handleDisconnected()
{
    // The target has to be read here, before fail() clears it.
    if (m_target)
        fail(QStringLiteral("rotctld at %1 closed the connection while the antenna was turning to %2")
                 .arg(where(), azimuth::degreesText(*m_target)));
    else
        fail(QStringLiteral("rotctld at %1 closed the connection").arg(where()));
}

void RotatorConnection::handleSilence()
{
    // The one timer serves both waits, so the socket's state decides which message fits.
    if (m_socket && m_socket->state() != TcpStream::State::Connected)
        fail(QStringLiteral("No rotator at %1: no connection within %2 s").arg(where()).arg(SilenceMs / 1000));
    else
        fail(QStringLiteral("rotctld at %1 did not answer within %2 s").arg(where()).arg(SilenceMs / 1000));
}

bool RotatorConnection::isTurning() const
{
    // Movement without a target counts too, such as the antenna running on after a stop or being
    // turned by other means; it is then read at the faster rate.
    return m_target || m_parking ||
           (m_position && m_previousPosition && std::abs(*m_position - *m_previousPosition) >= StandingStill);
}

void RotatorConnection::schedulePoll()
{
    // A wait already running is not shortened: a turn accepted during the 1000 ms pause is
    // followed at 250 ms only after that pause ends.
    if (!m_reading || !m_socket || m_pollTimer.isActive())
        return;
    m_pollTimer.start(isTurning() ? TurningPollMs : IdlePollMs);
}

void RotatorConnection::poll()
{
    if (m_reading && m_socket)
        enqueue({Kind::Position, 0, false});
}

// The socket goes first and the signals last, so slots find the object idle and may give a new
// command, which connects anew. Callers return straight after it, since the command and socket
// they worked with are gone.
void RotatorConnection::fail(const QString& message)
{
    dropConnection();
    m_queue.clear();
    m_inFlight.reset();
    m_buffer.clear();
    m_silence.stop();
    m_pollTimer.stop();
    m_reading = false;
    m_target.reset();
    m_targetPosition.reset();
    m_parking = false;
    m_fault = message;
    emit failed(message);
    emit changed();
}

void RotatorConnection::dropConnection()
{
    if (!m_socket)
        return;
    TcpStream* socket = m_socket;
    // Cleared before the abort, so nothing here can reach the dying socket through the member.
    // Disconnecting keeps the abort from being reported as another fault, and deleteLater() is
    // needed because this can run inside a slot called by that very socket.
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

QString RotatorConnection::where() const { return m_settings.address(); }
