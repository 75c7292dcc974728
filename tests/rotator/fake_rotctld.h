#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// A server on a free port of 127.0.0.1 that is not rotctld: it takes connections and records every
// line it is sent, and answers every line with `answer` (nothing: a daemon that hangs), or with what
// `answerFor` gives for the line.
class FakeRotctld : public QObject {
public:
    explicit FakeRotctld(QByteArray answer)
        : FakeRotctld([answer = std::move(answer)](const QByteArray&) { return answer; })
    {}
    explicit FakeRotctld(std::function<QByteArray(const QByteArray&)> answerFor) : m_answerFor(std::move(answerFor))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_pending += socket->readAll();
                    qsizetype end = 0;
                    while ((end = m_pending.indexOf('\n')) >= 0) {
                        const QByteArray line = m_pending.left(end);
                        lines.append(line);
                        m_pending.remove(0, end + 1);
                        socket->write(m_answerFor(line));
                    }
                });
            }
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    quint16 port() const { return m_server.serverPort(); }

    int connections = 0;
    QList<QByteArray> lines;

private:
    QTcpServer m_server;
    std::function<QByteArray(const QByteArray&)> m_answerFor;
    QByteArray m_pending;
};
