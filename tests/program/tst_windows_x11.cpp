// The two main windows on a real X server under a window manager (openbox), driven with xdotool as
// a user drives them: activation coming from another application or from a message box, switching
// between the windows, minimising, and where a second window opens.
//
// The test starts itself again inside xvfb-run with openbox running; that inner run does the work.
#include "under_openbox.h"

#include "map/map_window.h"
#include "message_box_prompts.h"
#include "prefix/prefix_finder_window.h"
#include "program/app_windows.h"
#include "program/program_setup.h"
#include "test_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

namespace {
// One executable plays two roles, and main picks between them by looking for the
// KESTRAVA_X11_INNER variable. Without it, TestWindowsUnderWindowManager checks for the tools,
// puts the variable into a copy of the environment and reports the result of runUnderOpenbox. With
// it, TestWindowsX11 runs. Its init builds a new TestContext and AppWindows before each test; the
// test opens windows through m_windows, shifts the focus from outside with xdotool, and then
// compares activation counts, window states or geometry. X events reach Qt through its event loop,
// so checks on their effects wait or retry.
constexpr const char* InnerRun = "KESTRAVA_X11_INNER";

// Gives false when the tool exits with an error or runs longer than 10 s, and then leaves out as
// it was.
bool xdotool(const QStringList& arguments, QString* out = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // waitForFinished is also false for a program that never started, so no separate check for
    // that is needed. After a timeout the QProcess destructor kills the tool.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return true;
}

// windowHandle() is null until the widget has a native window, so call this after the window has
// been shown. The id is written in decimal, which xdotool and xprop both accept.
QString windowId(const QWidget* window) { return QString::number(window->windowHandle()->winId()); }
} // namespace

// The run under xvfb-run and openbox.
class TestWindowsX11 : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> m_t;
    // Declared after m_t so that it is destroyed first: it is built from the context m_t holds.
    std::unique_ptr<AppWindows> m_windows;

    // What the window manager does when the user clicks a window: it gets the focus.
    static bool clickOn(const QWidget* window)
    {
        // With --sync xdotool waits for the X side to show the change; Qt learns of it later from
        // its event loop, hence the second wait.
        return xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId(window)}) &&
               QTest::qWaitForWindowActive(const_cast<QWidget*>(window), 5000);
    }
    int activations(const QWidget* window) { return m_windows->activation().activations(window); }

private slots:
    void initTestCase()
    {
        // As the program starts: its names decide the windows' class.
        setUpApplication();
        setUpTestFonts();
    }
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyFixture(QStringLiteral("prefix/country.txt"), QStringLiteral("country.txt"));
        m_windows = std::make_unique<AppWindows>(m_t->context);
        // Set last because the AppWindows is itself built from this context. The pointer does not
        // own it.
        m_t->context.windows = m_windows.get();
    }
    void cleanup()
    {
        // The windows go first, then the AppWindows that hands them out, then the context.
        delete m_windows->finder();
        delete m_windows->map();
        m_windows.reset();
        m_t.reset();
    }

    // The desktop finds the menu entry of a running window by its class.
    void windowsCarryTheClassTheDesktopEntryNames()
    {
        QFile entry(QStringLiteral(KESTRAVA_DESKTOP_ENTRY));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // (?m) lets ^ and $ match at line ends, so the key is found on any line of the entry.
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("(?m)^StartupWMClass=(.+)$")).match(QString::fromUtf8(entry.readAll()));
        QVERIFY(named.hasMatch());
        m_windows->openFinder();
        // The native window must exist before windowId can read its id.
        QVERIFY(QTest::qWaitForWindowExposed(m_windows->finder(), 5000));
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), windowId(m_windows->finder()), QStringLiteral("WM_CLASS")});
        QVERIFY(xprop.waitForFinished(10000));
        const QString wmClass = QString::fromUtf8(xprop.readAllStandardOutput());
        // xprop prints the instance name and then the class, as in "a", "B", so comparing the end
        // tests the class alone: StartupWMClass=B needs output ending in , "B".
        QVERIFY2(wmClass.trimmed().endsWith(QStringLiteral(", \"%1\"").arg(named.captured(1).trimmed())),
                 qPrintable(wmClass));
    }

    void anotherApplicationDoesNotActivate()
    {
        m_windows->openFinder();
        PrefixFinderWindow* finder = m_windows->finder();
        QVERIFY(QTest::qWaitForWindowActive(finder, 5000));
        // Cleared as a second witness: the box must still be clear once the focus has come back.
        finder->controls().showOnStart->setChecked(false);
        QProcess other;
        other.start(QStringLiteral("xlogo"), QStringList{});
        QVERIFY(other.waitForStarted());
        QString id;
        QVERIFY(xdotool(
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--class"), QStringLiteral("xlogo")},
            &id));
        // The search may print several ids, one to a line; the first is taken.
        QVERIFY(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id.section(u'\n', 0, 0)}));
        // Without this wait clickOn could find the finder still active in Qt's eyes, and no return
        // from another application would be tested.
        QTRY_VERIFY(!finder->isActiveWindow());
        QVERIFY(clickOn(finder));
        // A count that must not rise cannot be retried until it fits, so a late extra activation
        // gets time to arrive first.
        QTest::qWait(100);
        other.kill();
        other.waitForFinished();
        QCOMPARE(activations(finder), 1);
        QVERIFY(!finder->controls().showOnStart->isChecked());
    }

    void messageBoxDoesNotActivate()
    {
        ClosingMessageBoxPrompts prompts;
        m_t->context.prompts = &prompts;
        m_windows->openFinder();
        PrefixFinderWindow* finder = m_windows->finder();
        QVERIFY(QTest::qWaitForWindowActive(finder, 5000));
        finder->controls().showOnStart->setChecked(false);
        // Switched off before the text is set, so that findFromUser is the one step meant to bring
        // up a box; exactly one is expected below.
        finder->controls().autoSearch->setChecked(false);
        finder->controls().prefixBox->setText(QStringLiteral("ZZZZ"));
        finder->findFromUser();
        QCOMPARE(prompts.shown.size(), 1);
        QTRY_VERIFY(finder->isActiveWindow());
        QTest::qWait(100);
        QCOMPARE(activations(finder), 1);
        QVERIFY(!finder->controls().showOnStart->isChecked());
    }

    void switchingBetweenTheMainWindowsActivates()
    {
        m_windows->openFinder();
        PrefixFinderWindow* finder = m_windows->finder();
        QVERIFY(QTest::qWaitForWindowActive(finder, 5000));
        finder->controls().mapButton->click();
        MapWindow* map = m_windows->map();
        QVERIFY(map);
        QVERIFY(QTest::qWaitForWindowActive(map, 5000));
        QVERIFY(clickOn(finder));
        QVERIFY(clickOn(map));
        QTest::qWait(100);
        // The finder counts its opening and the click back to it, 1 + 1 = 2; the map likewise
        // counts its opening by the button and the last click.
        QCOMPARE(activations(finder), 2);
        QCOMPARE(activations(map), 2);
    }

    // The prefix box has the keyboard focus right after start: typing goes there.
    void typingRightAfterStartSearches()
    {
        m_windows->openFinder();
        PrefixFinderWindow* finder = m_windows->finder();
        QVERIFY(QTest::qWaitForWindowActive(finder, 5000));
        // Typed as on the keyboard: into whatever has the keyboard focus.
        QVERIFY(
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("dl")}));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        // Typed as "dl" and expected as "DL": the box must raise the case.
        QTRY_COMPARE(finder->controls().prefixBox->text(), QStringLiteral("DL"));
        QTRY_VERIFY(finder->outputText().startsWith(QStringLiteral("DL ")));
    }

    void buttonsBringTheOtherWindowBackFromMinimised()
    {
        m_windows->openFinder();
        PrefixFinderWindow* finder = m_windows->finder();
        QVERIFY(QTest::qWaitForWindowActive(finder, 5000));
        finder->controls().mapButton->click();
        MapWindow* map = m_windows->map();
        QVERIFY(QTest::qWaitForWindowActive(map, 5000));

        QVERIFY(xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), windowId(finder)}));
        QTRY_VERIFY(finder->isMinimized());
        map->ui().finderButton->click();
        QTRY_VERIFY(!finder->isMinimized());
        QTRY_VERIFY(finder->isActiveWindow());

        // The same with the roles swapped; the finder is active by now.
        QVERIFY(xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), windowId(map)}));
        QTRY_VERIFY(map->isMinimized());
        finder->controls().mapButton->click();
        QTRY_VERIFY(!map->isMinimized());
        QTRY_VERIFY(map->isActiveWindow());
    }

    // With no position stored, the second window opens cascaded, not over the first.
    void secondWindowDoesNotCoverTheFirst_data()
    {
        // Qt Test calls init and cleanup around each row, so the second row starts with new
        // windows.
        QTest::addColumn<bool>("finderFirst");
        QTest::newRow("prefix finder first") << true;
        QTest::newRow("map first") << false;
    }
    void secondWindowDoesNotCoverTheFirst()
    {
        QFETCH(bool, finderFirst);
        if (finderFirst)
            m_windows->openFinder();
        else
            m_windows->openMap();
        QWidget* first = finderFirst ? static_cast<QWidget*>(m_windows->finder()) : m_windows->map();
        QVERIFY(QTest::qWaitForWindowExposed(first, 5000));
        if (finderFirst)
            m_windows->openMap()->showMapWindow();
        else
            m_windows->openFinder();
        QWidget* second = finderFirst ? static_cast<QWidget*>(m_windows->map()) : m_windows->finder();
        QVERIFY(QTest::qWaitForWindowExposed(second, 5000));
        // frameGeometry includes the window manager's frame, whose size and final place can arrive
        // after the window is exposed.
        QTest::qWait(200);
        const QRect a = first->frameGeometry();
        const QRect b = second->frameGeometry();
        // Fails when the second frame hides the first entirely, equal edges included. Two 800x600
        // frames at 100,100 and 130,130 pass, since the second starts right of the first one's
        // left edge; both at 100,100 fail.
        QVERIFY2(!b.contains(a), qPrintable(QStringLiteral("first %1,%2 %3x%4, second %5,%6 %7x%8")
                                                .arg(a.x())
                                                .arg(a.y())
                                                .arg(a.width())
                                                .arg(a.height())
                                                .arg(b.x())
                                                .arg(b.y())
                                                .arg(b.width())
                                                .arg(b.height())));
        // The first window's title bar stays in view.
        QVERIFY(b.top() > a.top() && b.left() > a.left());
    }
};

// The run the test suite starts: it runs the tests above on a fresh X server with openbox.
class TestWindowsUnderWindowManager : public QObject {
    Q_OBJECT
private slots:
    void underOpenbox()
    {
        // A missing tool skips the test and names the tool, rather than failing the suite.
        for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xlogo"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("needs %1 (scripts/install-deps.sh --test installs it)").arg(tool)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Replaces a platform the suite may have set, such as offscreen, whose windows xdotool
        // could not reach.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QLatin1String(InnerRun), QStringLiteral("1"));
        const OpenboxRun run = runUnderOpenbox(env, QStringLiteral("1280x1024"), 240000);
        // The inner run's output becomes the failure message, so the failing inner test can be
        // read from here.
        QVERIFY2(run.succeeded, qPrintable(run.output));
    }
};

int main(int argc, char* argv[])
{
    // Qt picks its platform here, so xcb has to be in the inner process's environment before it
    // starts.
    QApplication application(argc, argv);
    // Being set is enough, even to an empty value. Returning from this branch keeps the inner run
    // from starting another.
    if (qEnvironmentVariableIsSet(InnerRun)) {
        TestWindowsX11 test;
        return QTest::qExec(&test, argc, argv);
    }
    TestWindowsUnderWindowManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windows_x11.moc"
