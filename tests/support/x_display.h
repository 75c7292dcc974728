#pragma once

// A display of the test's own: Xvfb on the first free display number (it names the number it took,
// so tests running at the same time never share one), ended with the object.
//
//   XDisplay display;
//   QVERIFY2(display.start(), qPrintable(display.error()));
//   environment.insert("DISPLAY", display.name());
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

class XDisplay {
public:
    XDisplay() = default;
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    ~XDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(3000))
                m_server.kill();
            m_server.waitForFinished(1000);
        }
    }

    // Starts the server; false with error() when it does not come up within `timeoutMs`.
    bool start(const QString& screen = QStringLiteral("1280x1024x24"), int timeoutMs = 10000)
    {
        // -displayfd 1: the server writes the number it took to standard output once it accepts clients.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_server.waitForStarted(timeoutMs)) {
            m_error = QStringLiteral("Xvfb does not start: %1").arg(m_server.errorString());
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        QByteArray out;
        while (!out.contains('\n') && clock.elapsed() < timeoutMs && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(200);
            out += m_server.readAllStandardOutput();
        }
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (!ok) {
            m_error = QStringLiteral("Xvfb names no display: %1")
                          .arg(QString::fromLocal8Bit(m_server.readAllStandardError()));
            return false;
        }
        m_name = QStringLiteral(":%1").arg(number);
        return true;
    }

    QString name() const { return m_name; }
    QString error() const { return m_error; }

private:
    QProcess m_server;
    QString m_name;
    QString m_error;
};
