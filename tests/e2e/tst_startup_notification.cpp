// A second start under X11 that a launcher started with startup notification (DESKTOP_STARTUP_ID)
// hands its id to the running program, which completes that start on the display once it has
// raised the window asked for: the launcher's busy cursor ends then, not at its time-out.
#include "program_run.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// The atom is created if nobody has asked for it yet (the 0 means "not only if it exists"), so the
// listener holds the same number the program gets later for that name. This waits for the server's
// answer; a failed request gives XCB_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return found;
}
} // namespace

class TestStartupNotification : public QObject {
    Q_OBJECT

private slots:
    void secondStartCompletesItsStartup_data()
    {
        QTest::addColumn<QString>("startupId");
        QTest::newRow("launcher's id") << QStringLiteral("kestrava-test-%1_TIME0").arg(::getpid());
        // Quotes and backslashes go quoted in the message.
        QTest::newRow("id with quote") << QStringLiteral("odd\"id\\%1_TIME0").arg(::getpid());
    }

    void secondStartCompletesItsStartup()
    {
        QFETCH(QString, startupId);
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("needs Xvfb (make test installs it)");
        QProcess xvfb;
        xvfb.setStandardErrorFile(QProcess::nullDevice());
        // Xvfb picks a free display itself and writes its number to descriptor 1, its standard
        // output.
        xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp"});
        QVERIFY(xvfb.waitForStarted());
        QByteArray number;
        // The number may come in pieces, so only the line end completes it: "99\n" becomes display
        // ":99". Ten seconds without output end the loop.
        while (!number.endsWith('\n') && xvfb.waitForReadyRead(10000))
            number += xvfb.readAllStandardOutput();
        QVERIFY2(number.endsWith('\n'), "Xvfb gave no display");
        const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        // A failed check returns from the function, so guards do the cleaning up. They run in
        // reverse order: the connection closes before its server ends.
        const auto endXvfb = qScopeGuard([&xvfb] {
            xvfb.terminate();
            xvfb.waitForFinished();
        });

        // A listener like a launcher's: startup messages go to the root window.
        xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
        QVERIFY(connection && !xcb_connection_has_error(connection));
        const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Selected before either program starts, because the server keeps no messages for a
        // listener that comes later. Startup messages are sent with the property-change mask, so
        // that is the one to select.
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
        const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
        xcb_flush(connection);

        ProgramSandbox folder;
        QVERIFY(folder.isReady());
        QTemporaryDir runtime;
        RunOptions options;
        options.environment = {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display}, {"XDG_RUNTIME_DIR", runtime.path()}};
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it)
            environment.insert(it.key(), it.value());
        // The test's own session must not leak in: a Wayland display could draw the program away
        // from Xvfb, and an inherited startup id would belong to another start.
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        environment.insert(QStringLiteral("HOME"), folder.homePath());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.homePath(QStringLiteral(".config")));
        // Long enough to be running when the second start comes, and it ends the first program
        // without help from the test.
        environment.insert(QStringLiteral("KESTRAVA_CLOSE_AFTER_MS"), QStringLiteral("4000"));
        first.setProcessEnvironment(environment);
        first.start(folder.executable(), {QStringLiteral("DL")});
        QDeadlineTimer listening(15000);
        while (QDir(runtime.path()).entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty() && !listening.hasExpired())
            QThread::msleep(50);
        QThread::msleep(500);

        // Added only after the first program got its copy of the environment, so the second start
        // alone carries the id.
        options.environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), startupId);
        const ProgramRun second = folder.run({"/RUNLOC", "JO20"}, options);
        QVERIFY2(second.ended && second.exitCode == 0, qPrintable(second.err));

        QByteArray escaped = startupId.toUtf8();
        // Backslashes come first; the other way round, those put before the quotes would be
        // doubled too. With process number 42, odd"id\42_TIME0 becomes odd\"id\\42_TIME0.
        escaped.replace('\\', "\\\\").replace('"', "\\\"");
        const QByteArray expected = "remove: ID=\"" + escaped + '"';
        // The messages on the root window, put together from their pieces.
        QByteArrayList messages;
        QByteArray current;
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && !messages.contains(expected)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(connection),
                                                                             &std::free);
            if (!event) {
                QThread::msleep(20);
                continue;
            }
            // The server sets the top bit of the type on events that another client sent. Without
            // the mask no startup message would match.
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                continue;
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            if (message->type == begin)
                current.clear();
            else if (message->type != more)
                continue;
            const char* data = reinterpret_cast<const char*>(message->data.data8);
            // A message holds 20 bytes, and a zero byte ends the text. For process 42 the first
            // row's 35 bytes come as 20 and 15; a text of exactly 40 needs a third, empty piece to
            // end it.
            const auto length = qsizetype(strnlen(data, 20));
            current.append(data, length);
            if (length < 20) {
                messages << current;
                current.clear();
            }
        }
        // The first program is waited for before the verdict, so a missing message does not leave
        // it running while its folder and display go away.
        QVERIFY(first.waitForFinished(30000));
        QVERIFY2(messages.contains(expected), messages.join('\n').constData());
    }
};

QTEST_GUILESS_MAIN(TestStartupNotification)
#include "tst_startup_notification.moc"
