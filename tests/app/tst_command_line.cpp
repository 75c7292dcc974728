/*
 * Feeds argument texts and stored choices to decideStartup() and checks the chosen window and the
 * argument handed on; argumentText() is tested for the joining that comes before it. Both are
 * called as plain functions, so no window is opened and the rows do not depend on their order.
 */
#include "app/command_line.h"

#include <QTest>

// Lets FirstWindow serve as a column type, since Qt Test keeps the cells as meta types.
Q_DECLARE_METATYPE(FirstWindow)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void choosesTheFirstWindow_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("startupChoice");
        QTest::addColumn<FirstWindow>("window");
        QTest::addColumn<QString>("startupArgument");

        QTest::newRow("nothing stored") << "" << 0 << FirstWindow::Finder << "";
        QTest::newRow("stored map") << "" << 1 << FirstWindow::Map << "";
        // A stored number outside 0 and 1 falls back to the finder; 7 and -1 try both sides of the
        // range.
        QTest::newRow("unknown stored choice") << "" << 7 << FirstWindow::Finder << "";
        QTest::newRow("negative stored choice") << "" << -1 << FirstWindow::Finder << "";
        // The stored map choice of 1 loses against an argument.
        QTest::newRow("prefix") << "PA3" << 1 << FirstWindow::Finder << "PA3";
        QTest::newRow("lower case kept, blanks trimmed") << " pa3 " << 0 << FirstWindow::Finder << "pa3";
        QTest::newRow("eight characters") << "DL1ABC/P" << 0 << FirstWindow::Finder << "DL1ABC/P";
        QTest::newRow("switch with a method") << "DL/H1" << 0 << FirstWindow::Finder << "DL/H1";
        QTest::newRow("runloc") << "/RUNLOC io91wm" << 0 << FirstWindow::Map << "IO91WM";
        QTest::newRow("runpre lower case") << "/runpre dl" << 1 << FirstWindow::Finder << "DL";
        QTest::newRow("runloc alone is a search argument") << "/RUNLOC" << 0 << FirstWindow::Finder << "/RUNLOC";
        QTest::newRow("runloc without blank") << "/RUNLOCIO91" << 0 << FirstWindow::Map << "IO91";
        QTest::newRow("runloc with trailing blank") << "/RUNLOC jo20aw " << 0 << FirstWindow::Map << "JO20AW";
        QTest::newRow("runpre hidden query") << "/RUNPRE DL/H1" << 0 << FirstWindow::Finder << "DL/H1";
        // At eight characters this still counts as a search argument, trimmed to "/RUNLOC". One
        // more character, as in the next row, makes it a map start with "J".
        QTest::newRow("runloc with one character") << "/RUNLOC " << 1 << FirstWindow::Finder << "/RUNLOC";
        QTest::newRow("runloc nine characters") << "/RUNLOC J" << 0 << FirstWindow::Map << "J";
        QTest::newRow("unknown long argument") << "/SOMETHING" << 1 << FirstWindow::Finder << "/SOMETHING";
        // Nine characters and more come out in capitals here, while "pa3" above keeps its case.
        QTest::newRow("long plain argument") << "9A1A and more" << 1 << FirstWindow::Finder << "9A1A AND MORE";
        QTest::newRow("long call sign with a switch") << "DL1ABC/H4" << 1 << FirstWindow::Finder << "DL1ABC/H4";
        QTest::newRow("long call sign trimmed") << " dl1abc/x4 " << 1 << FirstWindow::Finder << "DL1ABC/X4";
    }
    void choosesTheFirstWindow()
    {
        QFETCH(QString, argument);
        QFETCH(int, startupChoice);
        QFETCH(FirstWindow, window);
        QFETCH(QString, startupArgument);
        const StartupDecision decision = decideStartup(argument, std::int16_t(startupChoice));
        QCOMPARE(decision.window, window);
        QCOMPARE(decision.startupArgument, startupArgument);
    }

    void argumentsAreJoinedByOneBlank()
    {
        QCOMPARE(argumentText({"/RUNLOC", "JO20"}), QString("/RUNLOC JO20"));
        QCOMPARE(argumentText({}), QString());
        // Blanks inside an argument stay; trimming is left to decideStartup().
        QCOMPARE(argumentText({" pa3 "}), QString(" pa3 "));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
