#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Hamlib's rotator daemon with its dummy rotator (rotctld -m 1), started by a test on a free port of
// 127.0.0.1 and ended with the test. The dummy turns at about 6° a second, as a real rotator does.
class RotctldDaemon {
public:
    // `extra` are further rotctld arguments (-C min_az=0,max_az=450, -o OFFSET); `port` 0: a free one.
    explicit RotctldDaemon(QStringList extra = {}, quint16 port = 0);
    ~RotctldDaemon();
    RotctldDaemon(const RotctldDaemon&) = delete;
    RotctldDaemon& operator=(const RotctldDaemon&) = delete;

    // Starts the daemon and waits until it takes connections; false with error() set when it did not.
    bool start();
    // Ends the daemon at once (SIGKILL), as a daemon that dies does.
    void kill();
    quint16 port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString error() const { return m_error; }

    // The daemon's position, asked over a connection of its own ("p"); nan when it does not answer.
    double position() const;

    // A TCP port of 127.0.0.1 that nothing listens on just now.
    static quint16 freePort();

private:
    QStringList m_extra;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_fixedPort = false;
    QString m_error;
};
