// The hidden query on a real X server: the answer must still be on the clipboard after
// the program has ended, and the copy that serves it must leave once another program
// takes the clipboard.
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TestClipboardAfterExit : public QObject {
    Q_OBJECT
private slots:
    void answerOutlivesTheProgram()
    {
        const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
        if (xvfbRun.isEmpty() || QStandardPaths::findExecutable("xclip").isEmpty())
            QSKIP("needs xvfb-run and xclip (make test installs them)");

        // The bracket keeps pgrep from finding this script's own command line.
        const QString script = QStringLiteral(
            "\"$1\" /RUNPRE DL/H1 > /dev/null; echo \"exit:$?\"\n"
            "echo \"clip:$(xclip -o -selection clipboard)\"\n"
            // Pasted into a terminal or editor, the lines must end the platform's way (no CR).
            "echo \"cr:$(xclip -o -selection clipboard | tr -dc '\\r' | wc -c)\"\n"
            "pgrep -f 'kestrav[a] --serve-clipboard' > /dev/null && echo server:serving\n"
            "printf other | xclip -selection clipboard -i\n"
            "for i in 1 2 3 4 5 6 7 8 9 10; do\n"
            "  pgrep -f 'kestrav[a] --serve-clipboard' > /dev/null || break; sleep 0.3\n"
            "done\n"
            "pgrep -f 'kestrav[a] --serve-clipboard' > /dev/null && echo server:stayed || echo server:left\n");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.insert("QT_QPA_PLATFORM", "xcb");
        process.setProcessEnvironment(env);
        process.start(xvfbRun, {"-a", "sh", "-c", script, "sh", QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava")});
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(out.contains("exit:0"), qPrintable(out));
        QVERIFY2(out.contains("clip:DL                DL     14  Fed. Rep. of Germany"), qPrintable(out));
        QVERIFY2(out.contains("cr:0"), qPrintable(out));
        QVERIFY2(out.contains("server:serving"), qPrintable(out));
        QVERIFY2(out.contains("server:left"), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestClipboardAfterExit)
#include "tst_clipboard_after_exit.moc"
