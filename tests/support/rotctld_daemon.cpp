/*
 * Runs rotctld as a child process: start() picks a port, launches the daemon and probes it over
 * TCP until it accepts, and position() later asks it over a short connection of its own. They
 * share m_port, which start() may change at each attempt, so the port and address should be read
 * only after start() has returned true. Destroying the object kills the process.
 */
#include "rotctld_daemon.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <limits>

#include <csignal>
#include <sys/prctl.h>

RotctldDaemon::RotctldDaemon(QStringList extra, quint16 port)
    : m_extra(std::move(extra)), m_port(port), m_fixedPort(port != 0)
{}

RotctldDaemon::~RotctldDaemon() { kill(); }

quint16 RotctldDaemon::freePort()
{
    // Port 0 lets the system choose. The listener closes on return, so the number is free at that
    // moment but not reserved.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

bool RotctldDaemon::start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("rotctld"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("rotctld is not installed (scripts/install-deps.sh --test installs libhamlib-utils)");
        return false;
    }
    // Another test may take the free port between asking and listening: then the daemon ends at once
    // and another port is tried.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // A port given to the constructor is kept, so all five attempts then use the same one.
        if (!m_fixedPort)
            m_port = freePort();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A test that crashes takes its daemon with it.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start(program,
                        QStringList{QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                                    QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QString::number(m_port)} +
                            m_extra);
        if (!m_process.waitForStarted(5000)) {
            m_error = m_process.errorString();
            return false;
        }
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(200)) {
                probe.disconnectFromHost();
                return true;
            }
            QThread::msleep(20);
        }
        // A daemon that runs but never accepted must be gone before the next attempt, because
        // QProcess does not start while it is still running.
        kill();
    }
    m_error = QStringLiteral("rotctld did not take connections on 127.0.0.1");
    return false;
}

void RotctldDaemon::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

double RotctldDaemon::position() const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket.waitForConnected(2000))
        return std::numeric_limits<double>::quiet_NaN();
    socket.write("p\n");
    QByteArray answer;
    const QDeadlineTimer deadline(2000);
    // The answer is azimuth and elevation on a line each, so reading goes on until two line feeds
    // have come; the deadline covers the whole answer, not each wait.
    while (answer.count('\n') < 2 && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    bool ok = false;
    // Only the azimuth counts: "45.0\n0.0\n" gives 45. An empty answer or a first line that is no
    // number gives nan.
    const double value = answer.left(answer.indexOf('\n')).trimmed().toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}
