#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// One program per user: the first thing a start that would open a window does is try to become
// the program that runs for this user, by taking a lock on a file in the user's runtime folder,
// held for the program's lifetime. The start that holds it makes the local socket beside it and
// serves it; every other start hands its command line over that socket and ends, or, when the
// running program does not take it within a second, runs by itself without touching the socket.
// The running program takes a start as if it had been started with it.
//
// The socket is a plain Unix stream socket, worked with the system's calls on a thread of its own
// (start_handover_unix.cpp): the program needs no network library, whose loading costs every start
// several milliseconds, and a start is answered even while the first window is still being built.
namespace handover {

// The socket's path in the user's private runtime folder; empty when there is none.
QString socketPath();
// The lock file's path beside the socket at `socket`; empty when that is empty.
QString lockPathFor(const QString& socket);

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
// The byte it answers with when it has as many starts on their way in as it takes at once.
constexpr char TooBusy = 'B';

// The most starts on their way in that the running program reads at once; one more is told TooBusy.
constexpr int MaxOpenStarts = 16;
// How long the running program waits for a connected start to send its whole command line.
constexpr int CommandWaitMs = 1000;

enum class Outcome {
    Handed,    // the running program took the start: this one ends with status 0
    NoProgram, // nobody listens (no socket, or one left behind by a program that ended)
    NoAnswer,  // somebody listens but did not answer in time (a program that hangs)
    Busy,      // the running program could not take it now
};

// Why no program can serve a socket at `path` (too long for a socket, or a folder, file or pipe
// standing there), with the path; empty when one could.
QString unusableSocket(const QString& path);

// Hands `arguments` to the program listening at `path`, waiting `timeoutMs` at most in all.
Outcome handOver(const QString& path, const QStringList& arguments, int timeoutMs);

// What claiming the running program's place came to.
struct Claim {
    bool running = false; // this start holds the lock: it is the running program
    bool serving = false; // and it made the socket and serves it
    QString problem;      // why the one-program rule cannot work as it should, with the path; empty when it can
};

// The running program's end: holds the lock, serves the socket and hands every start it receives,
// from the same user only, to `started` on the thread the receiver lives in.
class StartReceiver : public QObject {
    Q_OBJECT
public:
    explicit StartReceiver(QObject* parent = nullptr);
    explicit StartReceiver(std::function<void(const QStringList&)> started, QObject* parent = nullptr);
    // Stops serving; the socket is removed (only the one this receiver made), then the lock let go.
    ~StartReceiver() override;
    StartReceiver(const StartReceiver&) = delete;
    StartReceiver& operator=(const StartReceiver&) = delete;
    StartReceiver(StartReceiver&&) = delete;
    StartReceiver& operator=(StartReceiver&&) = delete;

    // Tries to take the lock beside `socket`; when it is taken, makes the socket (user-only
    // access), first removing a socket that an ended program left there. A socket a live program
    // answers at, a folder, a plain file, a pipe or anything else at that path is left as it is,
    // and so is a path too long for a socket: the claim then says why it cannot serve. Starts are
    // taken only once serve() is called; meanwhile they wait in the socket's queue. Calling it
    // again once the lock is held changes nothing.
    Claim claim(const QString& socket);
    // Starts taking starts (once the application object exists). Each is answered on the serving
    // thread as soon as its message is whole; a start whose sender has gone meanwhile (it waited
    // for an answer no longer) is not carried out.
    void serve();
    // What is done with each start taken (before serve()).
    void setStarted(std::function<void(const QStringList&)> started) { m_started = std::move(started); }
    // Stops taking starts and removes the socket; the lock is held on until the receiver ends, so
    // that no other start becomes the running program while this one is still ending.
    void stopServing();

private:
    struct Serving;
    std::function<void(const QStringList&)> m_started;
    int m_lock = -1;
    std::unique_ptr<Serving> m_serving;
};

} // namespace handover
