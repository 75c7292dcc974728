#pragma once

// The real WSJT-X for the tests, on a display of the test's own, with a configuration of its own
// (its UDP server set to the test's port, requests from it accepted) in a temporary home, so that
// it touches nothing of the user's. Ended with its process group.
#include "wsjtx_sender.h"
#include "x_display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <csignal>
#include <unistd.h>

namespace wsjtxtest {

// The configuration name the tests start WSJT-X with, and WSJT-X's id in its datagrams. WSJT-X
// keeps one copy per configuration name on the whole machine (a shared memory segment named after
// it): each test process has a name of its own, so tests running at the same time never wait for
// each other's WSJT-X.
inline const QString RigName = QStringLiteral("kestrava-test-%1").arg(::getpid());
inline const QString WsjtxId = QStringLiteral("WSJT-X - ") + RigName;

class WsjtxProgram {
public:
    WsjtxProgram() = default;
    WsjtxProgram(const WsjtxProgram&) = delete;
    WsjtxProgram& operator=(const WsjtxProgram&) = delete;
    ~WsjtxProgram() { stop(); }

    // Starts WSJT-X sending to 127.0.0.1:`port`; false with error().
    bool start(quint16 port)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("wsjtx")).isEmpty()) {
            m_error = QStringLiteral("wsjtx is not installed (scripts/install-deps.sh --test installs it)");
            return false;
        }
        if (!m_home.isValid() || !m_display.start()) {
            m_error = m_display.error();
            return false;
        }
        const QString config = m_home.filePath(QStringLiteral(".config"));
        const QString runtime = m_home.filePath(QStringLiteral("runtime"));
        QDir().mkpath(config);
        QDir().mkpath(m_home.filePath(QStringLiteral(".local/share")));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Written before the start: WSJT-X reads it once.
        QFile ini(config + QStringLiteral("/WSJT-X - ") + RigName + QStringLiteral(".ini"));
        if (!ini.open(QIODevice::WriteOnly)) {
            m_error = ini.errorString();
            return false;
        }
        ini.write(QStringLiteral("[Configuration]\nMyCall=DL1XYZ\nMyGrid=JO62\nUDPServer=127.0.0.1\n"
                                 "UDPServerPort=%1\nAcceptUDPRequests=true\n")
                      .arg(port)
                      .toUtf8());
        ini.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("DISPLAY"), m_display.name());
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_program.setProcessEnvironment(environment);
        m_program.setWorkingDirectory(m_home.path());
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        // A process group of its own: WSJT-X starts its decoder (jt9), which goes with it.
        m_program.setChildProcessModifier([] { ::setsid(); });
        m_program.start(QStringLiteral("wsjtx"),
                        {QStringLiteral("--rig-name"), RigName, QStringLiteral("--config"), config});
        if (!m_program.waitForStarted(10000)) {
            m_error = m_program.errorString();
            return false;
        }
        return true;
    }

    void stop()
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        const auto group = pid_t(m_program.processId());
        ::kill(-group, SIGTERM);
        if (!m_program.waitForFinished(5000)) {
            ::kill(-group, SIGKILL);
            m_program.waitForFinished(2000);
        }
    }

    // WSJT-X takes a Configure message (with the DX call and grid) where it sends from.
    static bool configure(const QHostAddress& address, quint16 port, const QString& dxCall, const QString& dxGrid)
    {
        const QByteArray datagram = DatagramWriter(15, WsjtxId)
                                        .text(QString())            // mode: unchanged
                                        .value(quint32(0xffffffff)) // frequency tolerance: unchanged
                                        .text(QString())            // submode
                                        .boolean(false)             // fast mode
                                        .value(quint32(0xffffffff)) // T/R period
                                        .value(quint32(0xffffffff)) // Rx DF
                                        .text(dxCall)
                                        .text(dxGrid)
                                        .boolean(false) // generate messages
                                        .bytes();
        QUdpSocket socket;
        return socket.writeDatagram(datagram, address, port) == datagram.size();
    }

    QString error() const { return m_error; }
    QString output() { return QString::fromLocal8Bit(m_program.readAll()); }

private:
    QTemporaryDir m_home;
    XDisplay m_display;
    QProcess m_program;
    QString m_error;
};

} // namespace wsjtxtest
