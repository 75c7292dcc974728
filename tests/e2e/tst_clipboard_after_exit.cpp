// The hidden query on a real X server: the answer must still be on the clipboard after
// the program has ended, and the copy that serves it must leave as soon as the clipboard is
// no longer its own, whoever took it. Only the serving copies of the program under test are
// counted (their executable is that file), not any other on the machine.
#include "program_run.h"

#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {
// Shell functions for the scripts below; "$1" is the program under test. A serving copy counts
// when its executable is that program and it serves this script's X display.
const QString Helpers = QStringLiteral(
    "program=$(readlink -f \"$1\")\n"
    "servers() { n=0; for p in $(pgrep -f -- --serve-clipboard); do\n"
    "  [ \"$(readlink -f /proc/$p/exe 2>/dev/null)\" = \"$program\" ] &&\n"
    "  tr '\\0' '\\n' < /proc/$p/environ 2>/dev/null | grep -qx \"DISPLAY=$DISPLAY\" && n=$((n+1)); done; echo $n; }\n"
    "settle() { for i in $(seq 1 30); do [ \"$(servers)\" -le \"$1\" ] && break; sleep 0.2; done; }\n");
} // namespace

class TestClipboardAfterExit : public QObject {
    Q_OBJECT

    // Runs `script` under a fresh X server, with a copy of the program as "$1"; returns its standard output.
    QString runUnderX(const QString& script)
    {
        ProgramSandbox folder;
        if (!folder.isReady())
            return QStringLiteral("the program could not be copied");
        RunOptions options;
        options.environment.insert("QT_QPA_PLATFORM", "xcb");
        options.timeoutMs = 90000;
        // A group of its own, so that a run that hangs is ended with its X server and every copy it started.
        options.inChild = [] { ::setsid(); };
        return runProgram(QStandardPaths::findExecutable("xvfb-run"),
                          {"-a", "sh", "-c", Helpers + script, "sh", folder.executable()}, folder.homePath(), options)
            .out;
    }

private slots:
    void init()
    {
        if (QStandardPaths::findExecutable("xvfb-run").isEmpty() || QStandardPaths::findExecutable("xclip").isEmpty())
            QSKIP("needs xvfb-run and xclip (make test installs them)");
    }

    void answerOutlivesTheProgram()
    {
        const QString out =
            runUnderX(QStringLiteral("\"$1\" /RUNPRE DL/H1 > /dev/null; echo \"exit:$?\"\n"
                                     "echo \"clip:$(xclip -o -selection clipboard)\"\n"
                                     // Pasted into a terminal or editor, the lines must end the platform's way (no CR).
                                     "echo \"cr:$(xclip -o -selection clipboard | tr -dc '\\r' | wc -c)\"\n"
                                     "echo \"servers:$(servers)\"\n"
                                     "printf other | xclip -selection clipboard -i\n"
                                     "settle 0\n"
                                     "echo \"after other program:$(servers)\"\n"));
        QVERIFY2(out.contains("exit:0"), qPrintable(out));
        QVERIFY2(out.contains("clip:DL                DL     14  Fed. Rep. of Germany"), qPrintable(out));
        QVERIFY2(out.contains("cr:0"), qPrintable(out));
        QVERIFY2(out.contains("servers:1"), qPrintable(out));
        QVERIFY2(out.contains("after other program:0"), qPrintable(out));
    }

    void queriesInARowLeaveOneServer()
    {
        const QString out = runUnderX(
            QStringLiteral("\"$1\" /RUNPRE DL/H1 > /dev/null; \"$1\" /RUNPRE \"#1/H1\" > /dev/null; echo \"exit:$?\"\n"
                           "settle 1\n"
                           "echo \"two queries:$(servers)\"\n"
                           "echo \"clip:$(xclip -o -selection clipboard)\"\n"
                           "\"$1\" /RUNPRE EA/H1 > /dev/null\n"
                           "settle 1\n"
                           "echo \"three queries:$(servers)\"\n"
                           "echo \"clip:$(xclip -o -selection clipboard)\"\n"
                           // Taken by another program that offers an empty text: the server leaves as well.
                           "xclip -selection clipboard -i /dev/null\n"
                           "settle 0\n"
                           "echo \"after other program:$(servers)\"\n"));
        QVERIFY2(out.contains("exit:1"), qPrintable(out));
        QVERIFY2(out.contains("two queries:1"), qPrintable(out));
        QVERIFY2(out.contains("clip:/H1 not found!"), qPrintable(out));
        QVERIFY2(out.contains("three queries:1"), qPrintable(out));
        QVERIFY2(out.contains("clip:EA                EA     14  Spain"), qPrintable(out));
        QVERIFY2(out.contains("after other program:0"), qPrintable(out));
    }

    // Queries at once: each serving copy that lost the clipboard to a sibling leaves, and the last
    // one leaves when another program takes the clipboard; none is left behind.
    void queriesAtOnceLeaveNoServerBehind()
    {
        const QString out =
            runUnderX(QStringLiteral("for i in 1 2 3 4 5 6 7 8; do \"$1\" /RUNPRE DL/H1 > /dev/null & done; wait\n"
                                     "settle 1\n"
                                     "echo \"at once:$(servers)\"\n"
                                     "echo \"clip:$(xclip -o -selection clipboard)\"\n"
                                     "printf other | xclip -selection clipboard -i\n"
                                     "settle 0\n"
                                     "echo \"after other program:$(servers)\"\n"));
        QVERIFY2(out.contains("at once:1"), qPrintable(out));
        QVERIFY2(out.contains("clip:DL                DL     14  Fed. Rep. of Germany"), qPrintable(out));
        QVERIFY2(out.contains("after other program:0"), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestClipboardAfterExit)
#include "tst_clipboard_after_exit.moc"
