// The hidden prefix query as a whole process: the real program, copied into a program folder of
// its own, headless. Whatever the database and the argument, it ends within a time limit, answers
// on standard output, says what went wrong on standard error, and its exit status tells a script
// how it went: 0 found, 1 not found, 2 the database could not be read or the answer not written.
#include "prefix/country_database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString DlLine = QStringLiteral("DL                DL     14  Fed. Rep. of Germany\n");
// Longer than any run should take; a query that waits for an answer nobody gives fails here.
constexpr int TimeLimitMs = 30000;
} // namespace

class TestPrefixHiddenMode : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_config;
    QString m_executable;

    QString database() const { return m_program->filePath(QStringLiteral("country.txt")); }

    // Starts the program with `arguments`; `headless` false takes away every display and
    // platform choice; `closeWindows` closes the windows it opens after a while. Returns false
    // when it did not end within the time limit.
    bool run(QProcess& process, const QStringList& arguments, bool headless = true, bool closeWindows = false)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (headless)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config->path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_config->filePath(QStringLiteral("data")));
        if (closeWindows)
            environment.insert(QStringLiteral("KESTRAVA_CLOSE_AFTER_MS"), QStringLiteral("300"));
        process.setProcessEnvironment(environment);
        process.start(m_executable, arguments);
        process.closeWriteChannel();
        if (process.waitForFinished(TimeLimitMs))
            return true;
        process.kill();
        process.waitForFinished();
        return false;
    }

private slots:
    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        m_config = std::make_unique<QTemporaryDir>();
        m_executable = m_program->filePath(QStringLiteral("kestrava"));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava"), m_executable));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/" KESTRAVA_WINDOWS_MODULE),
                            m_program->filePath(QStringLiteral(KESTRAVA_WINDOWS_MODULE))));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/country.txt"), database()));
    }
    void cleanup()
    {
        QFile::setPermissions(database(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_program.reset();
        m_config.reset();
    }

    void answers_data()
    {
        QTest::addColumn<QString>("database"); // what country.txt is
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("headless"); // false: no display and no platform chosen at all
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output"); // standard output; "32000" for the cut answer
        QTest::addColumn<QString>("errors"); // the messages on standard error, one per line

        const QString unreadable = QStringLiteral("Kestrava: Error nr:%1: Error when opening database file.\n");
        const QString tooMany = QStringLiteral("Kestrava: To many items found: Sorry, a bit to many items found to "
                                               "display them all. Narrow down your search.\n");
        QTest::newRow("hit") << "shipped"
                             << "DL/H1" << true << 0 << DlLine << QString();
        QTest::newRow("no hit") << "shipped"
                                << "#1/H1" << true << 1 << "/H1 not found!\n"
                                << QString();
        QTest::newRow("lower-case switch, Compare") << "shipped"
                                                    << "DL/h" << true << 0 << QString() << QString();
        QTest::newRow("no display and no platform chosen") << "shipped"
                                                           << "DL/H1" << false << 0 << DlLine << QString();
        QTest::newRow("database missing") << "missing"
                                          << "DL/H1" << true << 2 << "/H1 not found!\n"
                                          << unreadable.arg(53);
        QTest::newRow("database is a folder") << "folder"
                                              << "DL/H1" << true << 2 << "/H1 not found!\n"
                                              << unreadable.arg(75);
        QTest::newRow("database is a loop of links") << "link loop"
                                                     << "DL/H1" << true << 2 << "/H1 not found!\n"
                                                     << unreadable.arg(53);
        QTest::newRow("database is a named pipe") << "fifo"
                                                  << "DL/H1" << true << 2 << "/H1 not found!\n"
                                                  << unreadable.arg(75);
        QTest::newRow("database cannot be read") << "unreadable"
                                                 << "DL/H1" << true << 2 << "/H1 not found!\n"
                                                 << unreadable.arg(75);
        QTest::newRow("more than 32000 characters, /H") << "shipped"
                                                        << "/H" << true << 0 << "32000" << tooMany;
        QTest::newRow("more than 32000 characters, /H0") << "shipped"
                                                         << "/H0" << true << 0 << "32000" << tooMany;
        QTest::newRow("more than 32000 characters, A/H3") << "shipped"
                                                          << "A/H3" << true << 0 << "32000" << tooMany;
        QTest::newRow("empty key with Exact: Auto finds an empty box")
            << "shipped"
            << "/H1" << true << 1 << "/H1 not found!\n"
            << "Kestrava: Type prefix: Please enter a prefix of at least 1 character.\n";
        // Any failure of the scan that shows an error number is a failed query, not "not found".
        QTest::newRow("key over 10 characters with Exact") << "shipped"
                                                           << "ABCDEFGHIJK/H1" << true << 2 << "/H1 not found!\n"
                                                           << unreadable.arg(5);
        QTest::newRow("database past the size limit") << "past limit"
                                                      << "DL/H1" << true << 2 << "/H1 not found!\n"
                                                      << unreadable.arg(75);
    }
    void answers()
    {
        QFETCH(QString, database);
        QFETCH(QString, argument);
        QFETCH(bool, headless);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, errors);
        const QString path = this->database();
        if (database != QLatin1String("shipped"))
            QVERIFY(QFile::remove(path));
        if (database == QLatin1String("folder")) {
            QVERIFY(QDir(m_program->path()).mkdir(QStringLiteral("country.txt")));
        } else if (database == QLatin1String("link loop")) {
            QVERIFY(QFile::link(m_program->filePath(QStringLiteral("other.txt")), path));
            QVERIFY(QFile::link(path, m_program->filePath(QStringLiteral("other.txt"))));
        } else if (database == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (database == QLatin1String("past limit")) {
            // The shipped database, made sparse past the limit: quick to make, never read.
            QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/country.txt"), path));
            QVERIFY(QFile(path).resize(quorvel::MaxDatabaseBytes + 1));
        } else if (database == QLatin1String("unreadable")) {
            QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/country.txt"), path));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("running with rights that ignore file permissions");
        }

        QProcess process;
        QVERIFY2(run(process, {QStringLiteral("/RUNPRE"), argument}, headless), "the query did not end");
        const QByteArray stdErr = process.readAllStandardError();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == status, stdErr.constData());
        const QString answer = QString::fromUtf8(process.readAllStandardOutput());
        if (output == QLatin1String("32000")) {
            // The answer is cut to 32000 characters, each CR LF counted as two; standard output shows
            // each line end as LF and ends with one (which the cut may have taken away).
            QVERIFY(answer.endsWith(u'\n'));
            const qsizetype original = answer.size() + answer.count(u'\n');
            QVERIFY2(original >= 32000 && original <= 32002, qPrintable(QString::number(original)));
        } else if (!output.isEmpty()) {
            QCOMPARE(answer, output);
        } else {
            QVERIFY(answer.startsWith(QStringLiteral("DL")));
        }
        // Only the program's own messages: nothing else of what it wrote to standard error.
        QStringList messages;
        for (const QString& line : QString::fromUtf8(stdErr).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QStringLiteral("Kestrava: ")))
                messages << line + u'\n';
        }
        QCOMPARE(messages.join(QString()), errors);
        // No closing routine ran: nothing was written to the settings store.
        QCOMPARE(QDir(m_config->path()).entryList({QStringLiteral("*.ini")}, QDir::Files), QStringList());
    }

    void answerThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("a full disk") << "full";
        QTest::newRow("a pipe nobody reads") << "closed pipe";
        QTest::newRow("standard output closed") << "closed";
    }
    void answerThatCannotBeWritten()
    {
        QFETCH(QString, output);
        QProcess process;
        int pipeEnds[2] = {-1, -1};
        if (output == QLatin1String("full")) {
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
        } else if (output == QLatin1String("closed pipe")) {
            QCOMPARE(::pipe(pipeEnds), 0);
            ::close(pipeEnds[0]); // the reader is gone before the program writes
            const int writeEnd = pipeEnds[1];
            process.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); });
        } else {
            process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
        }
        const bool ended = run(process, {QStringLiteral("/RUNPRE"), QStringLiteral("DL/H1")});
        if (pipeEnds[1] >= 0)
            ::close(pipeEnds[1]);
        QVERIFY2(ended, "the query did not end");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
    }

    void serveClipboardFromTheCommandLineIsAnArgument()
    {
        // Words of the program's own clipboard-serving mode, typed by a user, follow the command-line
        // rules: an option the program does not know is refused with the usage status, and no
        // clipboard server (nor any window) starts.
        QProcess process;
        QVERIFY2(run(process, {QStringLiteral("--serve-clipboard"), QStringLiteral("3")}, true, true),
                 "the program did not end");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 64);
        QVERIFY(process.readAllStandardError().contains("--serve-clipboard"));
        QVERIFY(!QFileInfo::exists(m_config->filePath(QStringLiteral("Oskel.ini")))); // no window opened
    }
};

QTEST_GUILESS_MAIN(TestPrefixHiddenMode)
#include "tst_prefix_hidden_mode.moc"
