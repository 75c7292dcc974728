// One program per user: the message a second start sends, the two ends of the local socket, and
// what the running program does with a start it is handed.
#include "program/app_windows.h"
#include "program/handed_start.h"
#include "program/start_handover.h"
#include "test_context.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QtEndian>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <future>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

Q_DECLARE_METATYPE(handover::Outcome)

namespace {

// Hands a start over from another thread, as a second program would, while this one serves.
handover::Outcome handOverWhileServing(const QString& path, const QStringList& arguments, int timeoutMs)
{
    std::future<handover::Outcome> outcome =
        std::async(std::launch::async, [&] { return handover::handOver(path, arguments, timeoutMs); });
    while (outcome.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return outcome.get();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray withLength(const QByteArray& body)
{
    const quint32 big = qToBigEndian(quint32(body.size()));
    return QByteArray(reinterpret_cast<const char*>(&big), sizeof big) + body;
}

// A receiver that claims `path` and serves it; null (and a failed check) when it could not.
std::unique_ptr<handover::StartReceiver> servingAt(const QString& path, QList<QStringList>* received)
{
    auto receiver = std::make_unique<handover::StartReceiver>([received](const QStringList& arguments) {
        if (received)
            *received << arguments;
    });
    const handover::Claim claim = receiver->claim(path);
    if (!claim.running || !claim.serving || !claim.problem.isEmpty())
        return nullptr;
    receiver->serve();
    return receiver;
}

// A socket file that nobody listens at, as a program killed outright leaves it.
bool leaveSocketBehind(const QString& path)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return bound;
}

QWidget* visibleWindow(const char* objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(objectName) && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

class TestStartHandover : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyData(QStringLiteral("country.txt"));
        m_windows = std::make_unique<AppWindows>(m_t->context);
        m_t->context.windows = m_windows.get();
    }
    void cleanup()
    {
        QList<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                open << w;
        for (const auto& w : open)
            delete w.data();
        m_windows.reset();
        m_t.reset();
    }

    void carriesTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("prefix") << QStringList{"DL"};
        QTest::newRow("switch and locator") << QStringList{"/RUNLOC", "JO20"};
        QTest::newRow("blanks and an empty argument") << QStringList{" pa3 ", "", "x"};
        QTest::newRow("beyond Latin-1") << QStringList{"/RUNPRE", "Россия €"};
    }
    void carriesTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        const QByteArray message = handover::encodeStart(arguments);
        QCOMPARE(handover::messageSize(message), message.size());
        QCOMPARE(handover::decodeStart(message), std::optional<QStringList>(arguments));
    }

    void refusesWhatIsNoStart_data()
    {
        QTest::addColumn<QByteArray>("message");
        const QByteArray good = handover::encodeStart({"DL"});
        QByteArray otherHeader = good;
        otherHeader[8] = 'X';
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << good.left(good.size() - 1);
        QTest::newRow("bytes behind it") << withLength(good.mid(4) + "!");
        QTest::newRow("another header") << otherHeader;
        QTest::newRow("the second argument cut off")
            << withLength(handover::encodeStart({"DL", "X"}).mid(4).left(good.size() - 4 + 4));
        QTest::newRow("an argument longer than the message")
            << withLength(good.mid(4, good.size() - 4 - 6) + QByteArray("\x7f\xff\xff\xff", 4) + "DL");
        QTest::newRow("over the limit") << withLength(QByteArray(handover::MessageLimit, 'A'));
    }
    void refusesWhatIsNoStart()
    {
        QFETCH(QByteArray, message);
        QCOMPARE(handover::decodeStart(message), std::optional<QStringList>());
    }

    void handsOverToTheListeningProgram()
    {
        QTemporaryDir runtime;
        const QString path = runtime.filePath("kestrava.socket");
        QList<QStringList> received;
        const auto receiver = servingAt(path, &received);
        QVERIFY(receiver);
        QCOMPARE(handOverWhileServing(path, {"/RUNLOC", "JO20"}, 5000), handover::Outcome::Handed);
        QTRY_COMPARE(received, QList<QStringList>{QStringList({"/RUNLOC", "JO20"})});
        // Only the user may reach it.
        QCOMPARE(QFile::permissions(path) &
                     (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());
    }

    void goesOnAloneWithoutAnAnswer_data()
    {
        QTest::addColumn<QString>("listener");
        QTest::addColumn<handover::Outcome>("outcome");
        QTest::newRow("no socket") << "none" << handover::Outcome::NoProgram;
        QTest::newRow("a socket left behind") << "left behind" << handover::Outcome::NoProgram;
        QTest::newRow("a program that does not answer") << "silent" << handover::Outcome::NoAnswer;
    }
    void goesOnAloneWithoutAnAnswer()
    {
        QFETCH(QString, listener);
        QFETCH(handover::Outcome, outcome);
        QTemporaryDir runtime;
        const QString path = runtime.filePath("kestrava.socket");
        QLocalServer silent;
        if (listener == "silent") {
            QVERIFY(silent.listen(path));
        } else if (listener == "left behind") {
            QVERIFY(leaveSocketBehind(path));
        }
        QCOMPARE(handOverWhileServing(path, {"DL"}, 300), outcome);
        if (outcome == handover::Outcome::NoProgram) {
            // The next program takes the socket's place.
            const auto receiver = servingAt(path, nullptr);
            QVERIFY(receiver);
            QCOMPARE(handOverWhileServing(path, {"DL"}, 5000), handover::Outcome::Handed);
        }
    }

    // What reaches the socket is taken only as a whole start message, however it arrives; anything
    // else ends the connection unanswered, and nothing is started.
    void answersOnlyAWholeStart_data()
    {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<bool>("taken");
        const QByteArray start = handover::encodeStart({"/RUNLOC", "JO20"});
        QByteArray otherHeader = start;
        otherHeader[8] = 'X';
        QByteArrayList byteByByte;
        for (const char byte : start)
            byteByByte << QByteArray(1, byte);
        QTest::newRow("in one piece") << QByteArrayList{start} << true;
        QTest::newRow("byte by byte") << byteByByte << true;
        QTest::newRow("another header") << QByteArrayList{otherHeader} << false;
        QTest::newRow("longer than the limit")
            << QByteArrayList{withLength(QByteArray(handover::MessageLimit, 'A'))} << false;
        QTest::newRow("only a length far beyond the limit")
            << QByteArrayList{QByteArray("\x7f\xff\xff\xff", 4)} << false;
    }
    void answersOnlyAWholeStart()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(bool, taken);
        QTemporaryDir runtime;
        const QString path = runtime.filePath("kestrava.socket");
        QList<QStringList> received;
        const auto receiver = servingAt(path, &received);
        QVERIFY(receiver);

        QLocalSocket socket;
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(5000));
        for (const QByteArray& piece : pieces) {
            socket.write(piece);
            socket.waitForBytesWritten(5000); // a refused message may find the socket closed
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY_WITH_TIMEOUT(socket.bytesAvailable() > 0 || socket.state() == QLocalSocket::UnconnectedState, 5000);
        QCOMPARE(socket.readAll(), taken ? QByteArray(1, handover::Taken) : QByteArray());
        QCoreApplication::processEvents();
        QCOMPARE(received, taken ? QList<QStringList>{QStringList({"/RUNLOC", "JO20"})} : QList<QStringList>());
    }

    // Whoever answers at the socket keeps it: a start that holds the lock but finds a live socket
    // of another program serves nothing and removes nothing. A program that ends removes its
    // socket and lets the lock go.
    void takesNoSocketThatIsThere()
    {
        QTemporaryDir runtime;
        const QString path = runtime.filePath("kestrava.socket");
        QLocalServer other;
        QVERIFY(other.listen(path));
        {
            handover::StartReceiver second;
            const handover::Claim claim = second.claim(path);
            QVERIFY(claim.running);
            QVERIFY(!claim.serving);
            QVERIFY2(claim.problem.contains(path), qPrintable(claim.problem));
        }
        QLocalSocket socket;
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(5000));
        QTRY_VERIFY(other.hasPendingConnections());
        other.close();

        {
            const auto receiver = servingAt(path, nullptr);
            QVERIFY(receiver);
            QVERIFY(QFileInfo::exists(path));
            // Meanwhile the lock is held: another start cannot become the running program.
            handover::StartReceiver another;
            QVERIFY(!another.claim(path).running);
        }
        QVERIFY(!QFileInfo::exists(path));
        handover::StartReceiver next;
        QVERIFY(next.claim(path).serving);
    }

    // What stands at the socket's path and is no socket of the program, or a path no socket can
    // have: the start says so with the path, runs alone, and leaves it as it is.
    void leavesWhatIsNotItsSocket_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a file") << "file";
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a path too long for a socket") << "long";
    }
    void leavesWhatIsNotItsSocket()
    {
        QFETCH(QString, kind);
        QTemporaryDir runtime;
        QString path = runtime.filePath("kestrava.socket");
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("notes") == 5);
        } else if (kind == "pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            const QString deep = runtime.filePath(QString(120, u'd'));
            QVERIFY(QDir().mkdir(deep));
            path = QDir(deep).filePath("kestrava.socket");
        }
        const QFileInfo before(path);
        handover::StartReceiver receiver;
        const handover::Claim claim = receiver.claim(path);
        QVERIFY(claim.running);
        QVERIFY(!claim.serving);
        QVERIFY2(claim.problem.contains(path), qPrintable(claim.problem));
        QCOMPARE(QFileInfo(path).exists(), before.exists());
        if (kind == "file")
            QCOMPARE(readAll(path), QByteArray("notes"));
        if (kind == "folder")
            QVERIFY(QFileInfo(path).isDir());
        if (kind == "pipe")
            QVERIFY(!QFileInfo(path).isFile() && QFileInfo::exists(path));
    }

    // Connections that send nothing are closed after a second, and no more than a few are read at
    // once: one beyond them is told at once that its start cannot be taken, and once the idle ones
    // are gone a start is taken again.
    void boundsIdleConnections()
    {
        rlimit files{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &files), 0);
        constexpr int Idle = 1100;
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, Idle + 200);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur >= Idle + 100);
        QTemporaryDir runtime;
        const QString path = runtime.filePath("kestrava.socket");
        QList<QStringList> received;
        const auto receiver = servingAt(path, &received);
        QVERIFY(receiver);

        std::vector<int> idle;
        for (int i = 0; i < Idle; ++i) {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            QVERIFY(socket >= 0);
            QCOMPARE(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            idle.push_back(socket);
        }
        // Each idle connection ends from the program's side: told busy at once, or closed unanswered.
        int busy = 0;
        for (const int socket : idle) {
            pollfd entry{socket, POLLIN, 0};
            QVERIFY(::poll(&entry, 1, 10000) == 1);
            char answer = 0;
            const ssize_t got = ::recv(socket, &answer, 1, 0);
            QVERIFY(got == 0 || (got == 1 && answer == handover::TooBusy));
            busy += got == 1 ? 1 : 0;
            ::close(socket);
        }
        QVERIFY2(busy >= Idle - 2 * handover::MaxOpenStarts, qPrintable(QString::number(busy)));
        QCOMPARE(handOverWhileServing(path, {"DL"}, 5000), handover::Outcome::Handed);
        QTRY_COMPARE(received, QList<QStringList>{QStringList({"DL"})});
    }

    // A start whose sender stopped waiting (it gave up on a program that hung and went on by
    // itself) is not carried out when the program comes back.
    void dropsAStartWhoseSenderLeft()
    {
        QTemporaryDir runtime;
        const QString path = runtime.filePath("kestrava.socket");
        QList<QStringList> received;
        auto receiver = std::make_unique<handover::StartReceiver>(
            [&received](const QStringList& arguments) { received << arguments; });
        QVERIFY(receiver->claim(path).serving);
        // Not serving yet, as a program that hangs: the start waits, gives up, and leaves.
        QCOMPARE(handover::handOver(path, {"/RUNLOC", "JO20"}, 300), handover::Outcome::NoAnswer);
        receiver->serve();
        QCOMPARE(handOverWhileServing(path, {"DL"}, 5000), handover::Outcome::Handed);
        QTRY_COMPARE(received, QList<QStringList>{QStringList({"DL"})});
    }

    // The running prefix finder takes a map start: the map opens with its home calculated.
    void opensTheWindowTheStartAsksFor()
    {
        m_windows->openFinder();
        QVERIFY(visibleWindow("Form1"));
        takeHandedStart(m_t->context, *m_windows, {"/RUNLOC", "jo20"});
        QWidget* map = visibleWindow("Form4");
        QVERIFY(map);
        QCOMPARE(map->findChild<QComboBox*>("Combo1")->currentText(), QString("JO20"));
        QVERIFY(m_t->context.values.StartupArgument.isEmpty());
        // The open map takes the next locator at once.
        takeHandedStart(m_t->context, *m_windows, {"/RUNLOC", "IO91"});
        QCOMPARE(map->findChild<QComboBox*>("Combo1")->currentText(), QString("IO91"));
    }

    void runsTheSearchInTheOpenFinder()
    {
        m_windows->openFinder();
        QWidget* finder = visibleWindow("Form1");
        QVERIFY(finder);
        takeHandedStart(m_t->context, *m_windows, {"DL"});
        QCOMPARE(finder->findChild<QLineEdit*>("Text1")->text(), QString("DL"));
        QVERIFY2(finder->findChild<QPlainTextEdit*>("Text3")->toPlainText().contains("Fed. Rep. of Germany"),
                 qPrintable(finder->findChild<QPlainTextEdit*>("Text3")->toPlainText()));
        QVERIFY(m_t->context.values.StartupArgument.isEmpty());
    }

    // What a start could not do the handed one cannot either: options and the query without a window
    // are no start of a window, and the running program never ends for them.
    void ignoresWhatOpensNoWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("hidden query") << QStringList{"DL/H1"};
        QTest::newRow("hidden query behind a switch") << QStringList{"/RUNPRE", "DL1ABC/H4"};
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("unknown option") << QStringList{"-x"};
    }
    void ignoresWhatOpensNoWindow()
    {
        QFETCH(QStringList, arguments);
        m_windows->openFinder();
        takeHandedStart(m_t->context, *m_windows, arguments);
        QVERIFY(m_t->exits.isEmpty());
        QVERIFY(m_t->clipboard.texts.isEmpty());
        QVERIFY(!visibleWindow("Form4"));
        QVERIFY(visibleWindow("Form1")->findChild<QLineEdit*>("Text1")->text().isEmpty());
    }

private:
    std::unique_ptr<TestContext> m_t;
    std::unique_ptr<AppWindows> m_windows;
};

QTEST_MAIN(TestStartHandover)
#include "tst_start_handover.moc"
