// kestrava --lookup-selection against a real X display and a D-Bus session bus of the test's own:
// the call selected (the primary selection, else the clipboard) is looked up, printed, and shown as a
// notification by the notification server this test runs on that bus.
#include "common/map_settings_file.h"
#include "program_run.h"
#include "x_display.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// The desktop's notification server, as far as a notification needs it.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The three arguments of a Notify call that the test compares with the program's printed
    // output.
    struct Shown {
        QString application;
        QString summary;
        QString body;
    };
    // One entry for each Notify call, in order of arrival. The test expects a size of 1, so a
    // notification sent twice fails the row.
    QList<Shown> shown;

public slots:
    // The name of the D-Bus method, as the desktop's notification servers answer it.
    // NOLINTNEXTLINE(readability-identifier-naming)
    Q_SCRIPTABLE uint Notify(const QString& application, uint replaces, const QString& icon, const QString& summary,
                             const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        // The unused arguments stay in the signature because D-Bus matches a call by its argument
        // types; with fewer parameters the program's call would find no method.
        Q_UNUSED(replaces);
        Q_UNUSED(icon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        shown.append({application, summary, body});
        // The id is the count after the append, so the first notification gets 1. The notification
        // protocol does not allow 0 as an id.
        return uint(shown.size());
    }
};

// One X display and one session bus serve the whole run. What a single lookup needs, such as
// selection owners, sandbox folder and bus connection, is made inside the test function and ended
// there.
class TestLookupSelection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void looksUpTheSelectedCall_data();
    void looksUpTheSelectedCall();
    void looksUpThePrimarySelectionOnWayland();

private:
    // Makes `text` the X selection `selection` ("primary", "clipboard") until the owner is ended.
    bool own(QProcess& owner, const QString& selection, const QString& text);

    XDisplay m_display;
    QProcess m_bus;
    // Filled by initTestCase from the daemon's output, then handed to the programs started here as
    // DBUS_SESSION_BUS_ADDRESS.
    QString m_busAddress;
};

// A failed check here keeps Qt Test from running the test functions, which could do nothing
// without the display and the bus.
void TestLookupSelection::initTestCase()
{
    QVERIFY2(m_display.start(), qPrintable(m_display.error()));
    // With --nofork the daemon stays the direct child of m_bus, so terminate() in cleanupTestCase
    // reaches it. The address is printed to descriptor 1, standard output, which the loop below
    // reads.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY2(m_bus.waitForStarted(5000), qPrintable(m_bus.errorString()));
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    // The address may arrive in pieces, so output is gathered until the line end, in waits of at
    // most 200 ms and for about 5 seconds in all.
    while (!out.contains('\n') && clock.elapsed() < 5000) {
        m_bus.waitForReadyRead(200);
        out += m_bus.readAllStandardOutput();
    }
    m_busAddress = QString::fromUtf8(out.trimmed());
    QVERIFY(!m_busAddress.isEmpty());
}

void TestLookupSelection::cleanupTestCase()
{
    m_bus.terminate();
    m_bus.waitForFinished(3000);
}

// Starts xclip as the selection's owner, then polls with a second xclip until the text comes back.
// Returns false when xclip does not start or the text is not seen in about 10 seconds. The caller
// keeps `owner` alive for as long as the selection is needed and ends it afterwards. `text` must
// not be empty: a reader that got nothing would match it at once.
bool TestLookupSelection::own(QProcess& owner, const QString& selection, const QString& text)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display.name());
    owner.setProcessEnvironment(environment);
    // -quiet: xclip stays in the foreground, serving the selection until it is ended.
    owner.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"), selection});
    if (!owner.waitForStarted(5000))
        return false;
    owner.write(text.toUtf8());
    // xclip reads its input to the end before it offers the selection, so without the end of file
    // here it would never take it.
    owner.closeWriteChannel();
    // It owns the selection once another client reads it back.
    QElapsedTimer clock;
    clock.start();
    // A reader that finds no owner yet, or an earlier text, does not match and is followed by
    // another 50 ms later. One that hangs is given up after 2 seconds.
    while (clock.elapsed() < 10000) {
        QProcess reader;
        reader.setProcessEnvironment(environment);
        reader.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), selection});
        if (reader.waitForFinished(2000) && QString::fromUtf8(reader.readAllStandardOutput()) == text)
            return true;
        QTest::qWait(50);
    }
    return false;
}

void TestLookupSelection::looksUpTheSelectedCall_data()
{
    QTest::addColumn<QString>("primary");   // empty: no program owns the primary selection
    QTest::addColumn<QString>("clipboard"); // empty: no program owns the clipboard
    QTest::addColumn<bool>("server");       // whether a notification server runs
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body"); // a part of the body
    // The program's exit code: 0 when a call was looked up, 1 for the rows where no country is
    // reported.
    QTest::addColumn<int>("status");
    // JO62 is the home locator that the test function saves in the map settings before it starts
    // the program.
    QTest::newRow("a call selected") << "DL1ABC"
                                     << "" << true << "DL1ABC: Fed. Rep. of Germany"
                                     << "km from JO62" << 0;
    // The call is found among other words and behind lower case letters, and is reported in upper
    // case with its /P.
    QTest::newRow("in a sentence") << "Worked vk2abc/p on 20 m, QF56."
                                   << "" << true << "VK2ABC/P: Australia"
                                   << "° (long path " << 0;
    // The two selections hold calls of different countries, so the summary tells which one was
    // read: Japan for the primary selection, Germany for the clipboard.
    QTest::newRow("the selection before the clipboard") << "JA1XYZ"
                                                        << "DL1ABC" << true << "JA1XYZ: Japan"
                                                        << "AS · CQ 25" << 0;
    QTest::newRow("nothing selected: the clipboard") << ""
                                                     << "ZS6ABC" << true << "ZS6ABC: South Africa"
                                                     << "AF" << 0;
    // A failed lookup is still printed and notified; only the exit code of 1 sets it apart.
    QTest::newRow("no call in it") << "hello world"
                                   << "" << true << "not a call sign"
                                   << "hello world" << 1;
    QTest::newRow("maritime mobile") << "K1ABC/MM"
                                     << "" << true << "K1ABC/MM"
                                     << "maritime mobile" << 1;
    QTest::newRow("nothing at all") << ""
                                    << "" << true << "not a call sign"
                                    << "Nothing is selected." << 1;
    // The lookup itself still succeeds with 0. The empty body matches any output, so this row
    // rests on the summary and on the message on standard error.
    QTest::newRow("no notification server") << "DL1ABC"
                                            << "" << false << "DL1ABC: Fed. Rep. of Germany"
                                            << "" << 0;
}

void TestLookupSelection::looksUpTheSelectedCall()
{
    QFETCH(QString, primary);
    QFETCH(QString, clipboard);
    QFETCH(bool, server);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    QFETCH(int, status);

    ProgramSandbox folder;
    QVERIFY(folder.isReady());
    QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/cty.dat"), folder.path(QStringLiteral("cty.dat"))));
    MapSettings map;
    map.defaultHome = QStringLiteral("JO62");
    // Saved before the program starts, so that it finds its home locator when it computes the
    // distance.
    QVERIFY(MapSettingsFile(folder.path(MapSettingsFile::FileName)).save(map, 10, QStringLiteral("1.0")));

    // A connection of its own for each row: the name goes with it, also when a row fails, so that the
    // next row can take the name again.
    const QString connectionName = QStringLiteral("notifications %1").arg(QTest::currentDataTag());
    // Declared before the guard below and so destroyed after it: the connection is closed and the
    // owners are ended while these objects still exist.
    NotificationServer notifications;
    QProcess primaryOwner;
    QProcess clipboardOwner;
    // Runs also when a QVERIFY returns early. An xclip left running would keep its selection, and
    // a later row such as "nothing at all" would then find text.
    const auto endRow = qScopeGuard([&] {
        QDBusConnection::disconnectFromBus(connectionName);
        for (QProcess* owner : {&primaryOwner, &clipboardOwner}) {
            owner->kill();
            owner->waitForFinished(2000);
        }
    });
    {
        // The handle lives only in this block. The named connection stays open without it until
        // disconnectFromBus, which can close it fully only when no handle is left.
        QDBusConnection bus = QDBusConnection::connectToBus(m_busAddress, connectionName);
        QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
        if (server) {
            // Only slots marked Q_SCRIPTABLE are exported. The object is registered before the
            // name, so whoever finds the name also finds the object.
            QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                       QDBusConnection::ExportScriptableSlots));
            QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        }
    }
    if (!primary.isEmpty())
        QVERIFY(own(primaryOwner, QStringLiteral("primary"), primary));
    if (!clipboard.isEmpty())
        QVERIFY(own(clipboardOwner, QStringLiteral("clipboard"), clipboard));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these two variables the program cannot be steered to another platform or to the
    // tester's Wayland session, and uses the X display set below.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), m_display.name());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    // Home and configuration folders point into the sandbox, so the tester's own settings are
    // neither read nor changed.
    environment.insert(QStringLiteral("HOME"), folder.homePath());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.configPath());
    program.setProcessEnvironment(environment);
    program.start(folder.executable(), {QStringLiteral("--lookup-selection")});
    QVERIFY(program.waitForStarted(5000));
    // The event loop runs while the program runs: the notification server answers it.
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 15000);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // Checked first because an exit code means something only after a normal exit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    // The line end is part of the comparison, so the summary must be the whole first line and not
    // just its beginning.
    QVERIFY2(out.startsWith(summary + u'\n'), qPrintable(out));
    QVERIFY2(out.contains(body), qPrintable(out));
    if (server) {
        QCOMPARE(notifications.shown.size(), 1);
        QCOMPARE(notifications.shown.first().application, QStringLiteral("Kestrava"));
        QCOMPARE(notifications.shown.first().summary, summary);
        QVERIFY(notifications.shown.first().body.contains(body));
        // Output and notification must agree word for word: summary, line end, body, line end.
        QCOMPARE(out, notifications.shown.first().summary + u'\n' + notifications.shown.first().body + u'\n');
    } else {
        QVERIFY2(err.contains(QStringLiteral("no notification shown")), qPrintable(err));
    }
}

void TestLookupSelection::looksUpThePrimarySelectionOnWayland()
{
    // GNOME's compositor, nested in the test's X display, with a keyboard seat and the primary selection.
    QTemporaryDir runtime;
    // The XDG base directory specification asks for a runtime directory that only its owner can
    // access.
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The process id keeps the socket name apart from other runs: process 4321 gives
    // "kestrava-4321".
    const QString socket = QStringLiteral("kestrava-%1").arg(QCoreApplication::applicationPid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), m_display.name());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess compositor;
    compositor.setProcessEnvironment(environment);
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    // On the test's own session bus, so that nothing is left behind when it ends.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    // QProcess took a copy of the environment above, so it is set again now that the bus address
    // has been added.
    compositor.setProcessEnvironment(environment);
    compositor.start(QStringLiteral("mutter"),
                     {QStringLiteral("--nested"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                      QStringLiteral("--wayland-display=") + socket});
    QVERIFY2(compositor.waitForStarted(5000), qPrintable(compositor.errorString()));
    // The socket file shows that the compositor has come up far enough for clients to connect;
    // until then wl-copy would fail.
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(runtime.filePath(socket)), qPrintable(compositor.readAll()), 15000);
    // From here on the environment is for Wayland clients. Without DISPLAY they cannot fall back
    // to the X server, and the socket name is looked up in XDG_RUNTIME_DIR.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);

    QProcess copy; // serves the selection until it is ended
    copy.setProcessEnvironment(environment);
    // With --foreground wl-copy stays the child of this test, so kill() below ends the process
    // that serves the selection.
    copy.start(QStringLiteral("wl-copy"), {QStringLiteral("--primary"), QStringLiteral("--foreground"),
                                           QStringLiteral("QSO with 3da0xx tonight")});
    QVERIFY(copy.waitForStarted(5000));
    QTest::qWait(300);

    ProgramSandbox folder;
    QVERIFY(folder.isReady());
    QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/cty.dat"), folder.path(QStringLiteral("cty.dat"))));
    QProcess program;
    // Forces Qt's Wayland platform, so the lookup has to read the primary selection through the
    // compositor.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    environment.insert(QStringLiteral("HOME"), folder.homePath());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.configPath());
    program.setProcessEnvironment(environment);
    program.start(folder.executable(), {QStringLiteral("--lookup-selection")});
    QVERIFY(program.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 15000);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // The call stood in lower case inside a sentence and comes back in upper case. No notification
    // server is registered here, so only the printed result and the exit code are checked.
    QVERIFY2(out.startsWith(QStringLiteral("3DA0XX: Kingdom of Eswatini\n")), qPrintable(out + err));
    QVERIFY2(program.exitCode() == 0, qPrintable(err));

    copy.kill();
    copy.waitForFinished(2000);
    compositor.terminate();
    // The compositor gets 5 seconds to end by itself before it is killed.
    if (!compositor.waitForFinished(5000)) {
        compositor.kill();
        compositor.waitForFinished(2000);
    }
}

// The test needs an event loop but no windows of its own, so it runs on a QCoreApplication and
// needs no display before initTestCase starts one.
QTEST_GUILESS_MAIN(TestLookupSelection)
#include "tst_lookup_selection.moc"
