#pragma once

// A test that needs a real X server with a window manager starts itself again inside xvfb-run with
// openbox running; the inner run (told by an environment variable of the test's own) does the work.
//
//   QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
//   env.insert("MY_TEST_INNER_RUN", "1");
//   const OpenboxRun run = runUnderOpenbox(env, QStringLiteral("1280x1024"), 240000);
//   QVERIFY2(run.succeeded, qPrintable(run.output));
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

struct OpenboxRun {
    bool succeeded = false; // finished in time, normally, with status 0
    QString output;         // what the inner run printed, standard error included
};

inline OpenboxRun runUnderOpenbox(const QProcessEnvironment& environment, const QString& screen, int timeoutMs)
{
    const QString script = QStringLiteral(
        "openbox > /dev/null 2>&1 &\n"
        "wm=$!\n"
        // A busy machine (a sanitizer build beside other tests) may take seconds to start it.
        "for i in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; "
        "sleep 0.1; done\n"
        // Openbox announces itself a moment before it manages new windows.
        "sleep 1\n"
        "\"$@\"\n"
        "status=$?\n"
        "kill $wm\n"
        "exit $status\n");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xvfb-run"),
                  {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 %1x24").arg(screen),
                   QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                   QCoreApplication::applicationFilePath()});
    OpenboxRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(3000);
        run.output = QStringLiteral("the run under openbox did not end within %1 s\n").arg(timeoutMs / 1000) +
                     QString::fromUtf8(process.readAll());
        return run;
    }
    run.output = QString::fromUtf8(process.readAll());
    run.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}
