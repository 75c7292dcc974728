// The program in a Wayland session, under real compositors that the test starts: weston (native,
// and with only XWayland for the program), GNOME's mutter and Sway. The hidden query's answer is
// read back with wl-paste after the program ended, the copy that serves it leaves once another
// client takes the clipboard, a second start hands its activation token to the running program,
// and window positions stored under X11 stay as they were after a Wayland session.
#include "program_run.h"
#include "wayland_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

Q_DECLARE_METATYPE(WaylandSession::Compositor)

namespace {
using Compositor = WaylandSession::Compositor;

// The answer's record line, with its line end, as the clipboard and standard output get it.
const QByteArray DlAnswer = "DL                DL     14  Fed. Rep. of Germany\n";

// Waits up to `ms` for `done`, checking every 50 ms; whether it came.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The processes that keep a clipboard for the runs marked with `tag`: the program's serving
// copies and wl-copy, as "kestrava:N wl-copy:M". Another client's wl-copy has no mark.
QString servers(const QString& tag)
{
    const QByteArray mark = "KESTRAVA_TEST_RUN=" + tag.toUtf8();
    int copies = 0;
    int wlCopies = 0;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : processes) {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(mark))
            continue;
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        const QList<QByteArray> arguments =
            commandLine.open(QIODevice::ReadOnly) ? commandLine.readAll().split('\0') : QList<QByteArray>();
        if (arguments.contains("--serve-clipboard"))
            ++copies;
        else if (!arguments.isEmpty() && arguments.first().endsWith("wl-copy"))
            ++wlCopies;
    }
    return QStringLiteral("kestrava:%1 wl-copy:%2").arg(copies).arg(wlCopies);
}

// The options of a run of the program as a client of `session` on `platform`.
RunOptions clientRun(WaylandSession& session, const QString& platform, const QString& tag)
{
    RunOptions options;
    options.environment = session.clientEnvironment();
    options.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    options.environment.insert(QStringLiteral("KESTRAVA_TEST_RUN"), tag);
    // Where XWayland runs, DISPLAY names it (and XAUTHORITY its key), as in a desktop session.
    if (!session.xwaylandDisplay().isEmpty()) {
        options.environment.insert(QStringLiteral("DISPLAY"), session.xwaylandDisplay());
        if (const QString key = session.xwaylandAuthority(); !key.isEmpty())
            options.environment.insert(QStringLiteral("XAUTHORITY"), key);
    }
    if (platform == QLatin1String("xcb")) {
        // Only XWayland: the program is an X client and knows no Wayland display.
        options.environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString());
        // Nothing of the Wayland platform runs: the sanitizer's usual fast unwinder will do.
        options.environment.remove(QStringLiteral("ASAN_OPTIONS"));
    }
    options.timeoutMs = 20000;
    return options;
}

QString tagFor(const char* test) { return QStringLiteral("%1-%2").arg(QString::fromLatin1(test)).arg(::getpid()); }
} // namespace

class TestWaylandSession : public QObject {
    Q_OBJECT

private slots:
    void answerStaysOnTheClipboard_data()
    {
        QTest::addColumn<Compositor>("compositor");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("serving");
        // XWayland's clipboard reaches Wayland clients through the compositor's bridge, which
        // takes the new owner's offer a moment after the X server told it.
        QTest::addColumn<bool>("bridged");
        // The other program that takes the clipboard: wl-copy, or an X client (xclip) where weston
        // 10's bridge does not always hand a Wayland client's clipboard on to X just after it
        // passed one from X to Wayland (the X clipboard then stays the query's, still served).
        QTest::addColumn<QString>("taker");
        QTest::newRow("weston: wl-copy") << Compositor::Weston << "wayland"
                                         << "kestrava:0 wl-copy:1" << false << "wl-copy";
        QTest::newRow("mutter: wl-copy") << Compositor::Mutter << "wayland"
                                         << "kestrava:0 wl-copy:1" << false << "wl-copy";
        QTest::newRow("sway: data control") << Compositor::Sway << "wayland"
                                            << "kestrava:1 wl-copy:0" << false << "wl-copy";
        QTest::newRow("mutter with XWayland (GNOME): X clipboard") << Compositor::MutterXWayland << "wayland"
                                                                   << "kestrava:1 wl-copy:0" << true << "wl-copy";
        QTest::newRow("weston, only XWayland: X clipboard") << Compositor::WestonXWayland << "xcb"
                                                            << "kestrava:1 wl-copy:0" << true << "xclip";
    }

    // Two queries in a row leave the second answer on the clipboard and one process that serves
    // it, the way the desktop gets; another client's copy ends that one too.
    void answerStaysOnTheClipboard()
    {
        QFETCH(Compositor, compositor);
        QFETCH(QString, platform);
        QFETCH(QString, serving);
        QFETCH(bool, bridged);
        QFETCH(QString, taker);
        if (const QString missing = WaylandSession::missingTools(compositor); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        if (QStandardPaths::findExecutable(taker).isEmpty())
            QSKIP(qPrintable(taker + QStringLiteral(" is missing (make test installs it)")));
        WaylandSession session(compositor);
        QVERIFY2(session.failure().isEmpty(), qPrintable(session.failure()));
        if (compositor == Compositor::WestonXWayland || compositor == Compositor::MutterXWayland)
            QVERIFY2(waitFor([&] { return !session.xwaylandDisplay().isEmpty(); }, 10000), "no XWayland display");
        ProgramSandbox folder;
        QVERIFY(folder.isReady());
        const QString tag = tagFor(QTest::currentDataTag());
        const RunOptions options = clientRun(session, platform, tag);

        const ProgramRun first = folder.run({"/RUNPRE", "EA/H1"}, options);
        QVERIFY(first.ended);
        QCOMPARE(first.exitCode, 0);
        const ProgramRun second = folder.run({"/RUNPRE", "DL/H1"}, options);
        QVERIFY(second.ended);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.out.toUtf8(), DlAnswer);
        QCOMPARE(second.err, QString());

        QByteArray pasted = session.runClient(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
        if (bridged)
            waitFor(
                [&] {
                    pasted = session.runClient(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
                    return pasted == DlAnswer;
                },
                3000);
        QCOMPARE(pasted, DlAnswer);
        // The first answer's server left when the second took the clipboard.
        QVERIFY2(waitFor([&] { return servers(tag) == serving; }, 3000), qPrintable(servers(tag)));

        if (taker == QLatin1String("xclip")) {
            QProcess xclip;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), session.xwaylandDisplay());
            xclip.setProcessEnvironment(environment);
            // xclip serves the clipboard from the background until the X server ends with the session.
            xclip.setStandardOutputFile(QProcess::nullDevice());
            xclip.start(taker, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
            QVERIFY(xclip.waitForStarted());
            xclip.write("other");
            xclip.closeWriteChannel();
            QVERIFY(xclip.waitForFinished());
        } else {
            QCOMPARE(session.runClient(taker, {}, "other"), QByteArray());
        }
        QVERIFY2(waitFor([&] { return servers(tag) == QLatin1String("kestrava:0 wl-copy:0"); }, 10000),
                 qPrintable(servers(tag)));
        QVERIFY(waitFor(
            [&] { return session.runClient(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}) == "other"; },
            bridged ? 3000 : 0));
    }

    void answerWithoutAClipboard_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::newRow("found") << "DL/H1" << 0 << QString::fromUtf8(DlAnswer);
        QTest::newRow("not found") << "#1/H1" << 1 << "/H1 not found!\n";
    }

    // On weston without XWayland and without wl-copy nothing can keep the clipboard: the answer
    // still goes to standard output, one line says so, the exit status is the query's, and no
    // process is left waiting for a clipboard it never had.
    void answerWithoutAClipboard()
    {
        QFETCH(QString, query);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        if (const QString missing = WaylandSession::missingTools(Compositor::Weston); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        WaylandSession session(Compositor::Weston);
        QVERIFY2(session.failure().isEmpty(), qPrintable(session.failure()));
        ProgramSandbox folder;
        QVERIFY(folder.isReady());
        const QString tag = tagFor(QTest::currentDataTag());
        RunOptions options = clientRun(session, QStringLiteral("wayland"), tag);
        // A PATH without wl-copy (the program itself needs nothing from it).
        options.environment.insert(QStringLiteral("PATH"), folder.homePath());
        const ProgramRun run = folder.run({"/RUNPRE", query}, options);
        QVERIFY(run.ended);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, QStringLiteral("kestrava: the answer could not be put on the clipboard\n"));
        // The copy that tried ends right after its report (a sanitized one after its leak check).
        QVERIFY2(waitFor([&] { return servers(tag) == QLatin1String("kestrava:0 wl-copy:0"); }, 3000),
                 qPrintable(servers(tag)));
    }

    // A compositor that does not answer within the wait (stopped here): the copy that would serve
    // through its data control ends with the wait, and so does wl-copy; the answer goes to standard
    // output with the one line. Once the compositor goes on, nothing of the query takes the clipboard.
    void serverThatMissesItsWaitEnds()
    {
        if (const QString missing = WaylandSession::missingTools(Compositor::Sway); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        WaylandSession session(Compositor::Sway);
        QVERIFY2(session.failure().isEmpty(), qPrintable(session.failure()));
        ProgramSandbox folder;
        QVERIFY(folder.isReady());
        const QString tag = tagFor("stalled");
        RunOptions options = clientRun(session, QStringLiteral("wayland"), tag);
        // The program's own windows on X (a Wayland client would wait for the stopped compositor
        // before it got to the query); its clipboard server tries the compositor first.
        options.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        options.environment.insert(QStringLiteral("DISPLAY"), session.xDisplay());
        session.pause(true);
        const ProgramRun run = folder.run({"/RUNPRE", "DL/H1"}, options);
        session.pause(false);
        QVERIFY(run.ended);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.toUtf8(), DlAnswer);
        QCOMPARE(run.err, QStringLiteral("kestrava: the answer could not be put on the clipboard\n"));
        QVERIFY2(waitFor([&] { return servers(tag) == QLatin1String("kestrava:0 wl-copy:0"); }, 3000),
                 qPrintable(servers(tag)));
        QThread::msleep(500);
        QVERIFY(session.runClient(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}) != DlAnswer);
        QCOMPARE(servers(tag), QStringLiteral("kestrava:0 wl-copy:0"));
    }

    void secondStartActivatesTheWindow_data()
    {
        QTest::addColumn<Compositor>("compositor");
        QTest::addColumn<bool>("offersActivation");
        QTest::newRow("mutter") << Compositor::Mutter << true;
        QTest::newRow("sway") << Compositor::Sway << true;
        // weston 10 knows no xdg_activation_v1: the window can only ask for attention there.
        QTest::newRow("weston") << Compositor::Weston << false;
    }

    // A second start hands the token its launcher gave it to the running program, which activates
    // the window asked for with it where the compositor offers activation; the token is no
    // argument of the handed command line (the map calculated the locator handed with it).
    void secondStartActivatesTheWindow()
    {
        QFETCH(Compositor, compositor);
        QFETCH(bool, offersActivation);
        if (const QString missing = WaylandSession::missingTools(compositor); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        WaylandSession session(compositor);
        QVERIFY2(session.failure().isEmpty(), qPrintable(session.failure()));
        ProgramSandbox folder;
        QVERIFY(folder.isReady());
        const QString tag = tagFor(QTest::currentDataTag());
        const RunOptions options = clientRun(session, QStringLiteral("wayland"), tag);

        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it) {
            if (it.value().isNull())
                environment.remove(it.key());
            else
                environment.insert(it.key(), it.value());
        }
        environment.insert(QStringLiteral("HOME"), folder.homePath());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.homePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.homePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
        environment.insert(QStringLiteral("KESTRAVA_CLOSE_AFTER_MS"), QStringLiteral("8000"));
        first.setProcessEnvironment(environment);
        const QString log = folder.homePath(QStringLiteral("wayland.log"));
        first.setStandardErrorFile(log);
        first.setStandardOutputFile(QProcess::nullDevice());
        first.start(folder.executable(), {QStringLiteral("DL")});
        const QString handOver = options.environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
        const auto logText = [&log] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The first program listens for second starts and its window is on the screen.
        QVERIFY(waitFor(
            [&] {
                return !QDir(handOver).entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty() &&
                       logText().contains(".set_app_id(");
            },
            15000));

        const QString token = QStringLiteral("kestrava-test-token-%1").arg(::getpid());
        RunOptions secondOptions = options;
        secondOptions.environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), token);
        secondOptions.timeoutMs = 10000;
        const ProgramRun second = folder.run({"/RUNLOC", "JO20"}, secondOptions);
        QVERIFY2(second.ended, "the second start opened a program of its own");
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        QCOMPARE(second.err, QString());
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);

        const QString requests = QString::fromLocal8Bit(logText());
        const QRegularExpression activate(
            QStringLiteral("xdg_activation_v1@\\d+\\.activate\\(\"%1\", wl_surface@\\d+\\)")
                .arg(QRegularExpression::escape(token)));
        if (offersActivation)
            QVERIFY2(requests.contains(activate), "no activation request with the handed token");
        else
            QVERIFY2(!requests.contains(QLatin1String("xdg_activation_v1")), "weston offered activation after all");
        QFile mapSettings(folder.path(QStringLiteral("Varnhold.ini")));
        QVERIFY(mapSettings.open(QIODevice::ReadOnly));
        QVERIFY(mapSettings.readAll().contains("JO20"));
    }

    void missingWaylandPlatform_data()
    {
        QTest::addColumn<bool>("pluginInstalled");
        QTest::addColumn<QString>("message");
        QTest::newRow("plugin missing")
            << false
            << "the toolkit's Wayland platform plugin is missing (install the package qt6-wayland) and no X display "
               "can be reached";
        QTest::newRow("plugin installed, compositor gone") << true << "no display can be reached";
    }

    // A Wayland session without qt6-wayland and without XWayland: the message names the missing
    // plugin and its package, not an unreachable display. The toolkit's plugin folder is the one
    // a qt.conf beside the program names, holding only the platforms asked for.
    void missingWaylandPlatform()
    {
        QFETCH(bool, pluginInstalled);
        QFETCH(QString, message);
        ProgramSandbox folder;
        QVERIFY(folder.isReady());
        const QString installed = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
        const QString plugins = folder.homePath(QStringLiteral("plugins"));
        QVERIFY(QDir().mkpath(plugins + QStringLiteral("/platforms")));
        QStringList platforms{QStringLiteral("libqxcb.so"), QStringLiteral("libqoffscreen.so")};
        if (pluginInstalled)
            platforms << QStringLiteral("libqwayland-generic.so");
        for (const QString& platform : platforms)
            QVERIFY2(QFile::link(installed + u'/' + platform, plugins + QStringLiteral("/platforms/") + platform),
                     qPrintable(platform));
        QFile configuration(folder.path(QStringLiteral("qt.conf")));
        QVERIFY(configuration.open(QIODevice::WriteOnly));
        configuration.write("[Paths]\nPlugins=" + QFile::encodeName(plugins) + '\n');
        configuration.close();
        QTemporaryDir runtime;
        RunOptions options;
        // What a Wayland session's environment says, where no compositor answers any more.
        options.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
        options.environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QString());
        options.environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        options.environment.insert(QStringLiteral("WAYLAND_DISPLAY"), runtime.filePath(QStringLiteral("wayland-0")));
        options.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        const ProgramRun run = folder.run({"DL"}, options);
        QVERIFY(run.ended);
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(QStringLiteral("kestrava: cannot open a window: ") + message), qPrintable(run.err));
        QCOMPARE(run.err.count(u'\n'), 1);
    }

    // A Wayland compositor does not tell a program where its windows are: the positions the windows
    // stored under X11 stay as they were after the same windows opened and closed on Wayland.
    void positionsFromX11SurviveAWaylandSession()
    {
        if (const QString missing = WaylandSession::missingTools(Compositor::Weston); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        WaylandSession session(Compositor::Weston);
        QVERIFY2(session.failure().isEmpty(), qPrintable(session.failure()));
        ProgramSandbox folder;
        QVERIFY(folder.isReady());
        const QString settingsFile = folder.configPath(QStringLiteral("Oskel/Halvik.ini"));
        const QStringList keys{"Quorvel/Left", "Quorvel/Top", "Varnhold/Left", "Varnhold/Top"};
        {
            // Where the user left the windows last time (twips): under X11 they open there.
            QDir().mkpath(folder.configPath(QStringLiteral("Oskel")));
            QSettings seeded(settingsFile, QSettings::IniFormat);
            seeded.setValue("Quorvel/Left", 2400);
            seeded.setValue("Quorvel/Top", 1800);
            seeded.setValue("Varnhold/Left", 3000);
            seeded.setValue("Varnhold/Top", 2100);
        }
        const auto openAndClose = [&](const QMap<QString, QString>& environment) {
            for (const QStringList& arguments : {QStringList{"DL"}, QStringList{"/RUNLOC", "JO20"}}) {
                RunOptions options;
                options.environment = environment;
                options.environment.insert(QStringLiteral("KESTRAVA_CLOSE_AFTER_MS"), QStringLiteral("1500"));
                const ProgramRun run = folder.run(arguments, options);
                if (!run.ended || run.exitCode != 0) {
                    qWarning("%s", qPrintable(run.err));
                    return false;
                }
            }
            return true;
        };
        QVERIFY(openAndClose({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                              {QStringLiteral("DISPLAY"), session.xDisplay()}}));
        QMap<QString, int> underX11;
        {
            QSettings stored(settingsFile, QSettings::IniFormat);
            for (const QString& key : keys)
                underX11.insert(key, stored.value(key).toInt());
        }
        QVERIFY2(underX11.value("Quorvel/Left") > 0 && underX11.value("Varnhold/Top") > 0,
                 "no positions stored under X11");

        QMap<QString, QString> wayland = session.clientEnvironment();
        wayland.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        QVERIFY(openAndClose(wayland));
        QSettings stored(settingsFile, QSettings::IniFormat);
        for (const QString& key : keys)
            QCOMPARE(stored.value(key).toInt(), underX11.value(key));
    }
};

QTEST_GUILESS_MAIN(TestWaylandSession)
#include "tst_wayland_session.moc"
