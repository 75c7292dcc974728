// Every window and dialog on a real X server under a window manager (openbox) with its title bar and
// borders, on screens of 1920 x 1080 and 1366 x 768 at 100, 125, 150 and 200 % (QT_SCALE_FACTOR): each
// opens inside the screen's available area with its frame counted, and the map window shows its status
// line below the whole world map with nothing that scrolls.
//
// The test starts itself again inside xvfb-run with openbox running, once for each screen; that inner
// run does the work.
#include "every_window.h"
#include "map/map_surface.h"
#include "map/map_window.h"
#include "program/program_setup.h"
#include "test_context.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {
constexpr const char* InnerRun = "KESTRAVA_SCREENS_INNER";

QString text(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }
} // namespace

// The run under xvfb-run and openbox, at one screen size and scale.
class TestScreensInner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setUpApplication();
        setUpTestFonts();
    }
    void windowInsideTheScreen_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : everywindow::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void windowInsideTheScreen()
    {
        QFETCH(QString, name);
        TestContext t;
        t.copyFixture(QStringLiteral("prefix/country.txt"), QStringLiteral("country.txt"));
        std::unique_ptr<QWidget> owner;
        if (name != QLatin1String("Form1") && name != QLatin1String("Form4")) {
            owner.reset(everywindow::make(QStringLiteral("Form1"), t.context, nullptr));
            owner->show();
            QVERIFY(QTest::qWaitForWindowExposed(owner.get()));
        }
        std::unique_ptr<QWidget> window(everywindow::make(name, t.context, owner.get()));
        QVERIFY(window);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The window manager has put its frame around the window: the title bar is counted.
        QTRY_VERIFY_WITH_TIMEOUT(window->frameGeometry().top() < window->geometry().top(), 20000);
        const QRect available = window->screen()->availableGeometry();
        QVERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 with its frame %2 on %3 (scale %4)")
                                .arg(name, text(window->frameGeometry()), text(available),
                                     qEnvironmentVariable("QT_SCALE_FACTOR"))));
        auto* map = qobject_cast<MapWindow*>(window.get());
        if (!map || map->windowArea())
            return; // a screen too small for the controls scrolls the whole window
        // The map window: the world map whole, the status line below it inside the window, no scrolling.
        QStatusBar* status = map->ui().statusLine;
        QVERIFY(status->isVisible());
        QCOMPARE(status->geometry().bottom() + 1, map->height());
        QVERIFY(map->ui().surface->geometry().bottom() < status->y());
        QCOMPARE(map->ui().surface->viewport().zoom(), 1.0);
        for (const QScrollArea* area : map->findChildren<QScrollArea*>())
            QVERIFY(!area->isVisible());
    }
};

// The run the test suite starts: the test above on fresh X servers of each size, at each scale.
class TestScreens : public QObject {
    Q_OBJECT
private slots:
    void underOpenbox_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("scale");
        for (const char* screen : {"1920x1080", "1366x768"})
            for (const char* scale : {"1", "1.25", "1.5", "2"})
                QTest::addRow("%s at %s", screen, scale) << QString::fromLatin1(screen) << QString::fromLatin1(scale);
    }
    void underOpenbox()
    {
        QFETCH(QString, screen);
        QFETCH(QString, scale);
        for (const char* tool : {"xvfb-run", "openbox", "xprop"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("needs %1 (scripts/install-deps.sh --test installs it)").arg(tool)));
        const QString script = QStringLiteral(
            "openbox > /dev/null 2>&1 &\n"
            "wm=$!\n"
            "for i in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; "
            "sleep 0.1; done\n"
            "sleep 1\n"
            "\"$@\"\n"
            "status=$?\n"
            "kill $wm\n"
            "exit $status\n");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        env.insert(QLatin1String(InnerRun), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("xvfb-run"),
                      {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 %1x24").arg(screen),
                       QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                       QCoreApplication::applicationFilePath()});
        QVERIFY(process.waitForFinished(120000));
        const QString out = QString::fromUtf8(process.readAll());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(out));
    }
};

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(InnerRun)) {
        TestScreensInner test;
        return QTest::qExec(&test, argc, argv);
    }
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens_x11.moc"
