#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One program per user: a start that would open a window while the program already runs for
// this user hands its command line over a local socket in the user's runtime folder and ends;
// the running program takes it as if it had been started with it.
//
// On Unix the socket is a plain Unix stream socket, worked with the system's calls and QtCore's
// socket notifiers (start_handover_unix.cpp): the program needs no network library, whose loading
// costs every start about 8 ms. Elsewhere it is Qt Network's local socket
// (start_handover_local_socket.cpp).
namespace handover {

// The socket's path in the user's private runtime folder; empty when there is none.
QString socketPath();

// The most a handed command line may take (a command line is far shorter).
constexpr qsizetype MessageLimit = qsizetype(64) * 1024;

// A command line as it travels: a fixed header, the arguments' count and each argument in UTF-8,
// every piece with its length in front.
QByteArray encodeStart(const QStringList& arguments);
// The arguments of a whole message, or nothing when it is no start message or longer than the limit.
std::optional<QStringList> decodeStart(const QByteArray& message);
// How many bytes the message at the start of `received` takes in all, once its length can be read.
std::optional<qsizetype> messageSize(const QByteArray& received);

// The byte the running program answers with once it has taken the start.
constexpr char Taken = 'K';

enum class Outcome {
    Handed,    // the running program took the start: this one ends with status 0
    NoProgram, // nobody listens (no socket, or one left behind by a program that ended)
    NoAnswer,  // somebody listens but did not answer in time (a program that hangs)
};

// Hands `arguments` to the program listening at `path`, waiting `timeoutMs` at most in all.
Outcome handOver(const QString& path, const QStringList& arguments, int timeoutMs);

// The running program's end: listens at the socket and hands every start it receives, from the
// same user only, to `started`.
class StartReceiver : public QObject {
    Q_OBJECT
public:
    explicit StartReceiver(std::function<void(const QStringList&)> started, QObject* parent = nullptr);
    ~StartReceiver() override;

    // Listens at `path` (user-only access); a socket left behind by an ended program is removed
    // first when `removeLeftOver`, otherwise a file already there (the socket of a program that
    // hangs) makes it fail. False when the socket cannot be made. The socket file is removed
    // again when the receiver ends.
    bool listen(const QString& path, bool removeLeftOver);

private:
    std::function<void(const QStringList&)> m_started;
    QObject* m_listener = nullptr; // the platform's listening socket, a child of the receiver
};

} // namespace handover
