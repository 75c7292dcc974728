// Every window and dialog on a real X server under a window manager (openbox) with its title bar and
// borders, on screens of 1920 x 1080 and 1366 x 768 at 100, 125, 150 and 200 % (QT_SCALE_FACTOR): each
// opens inside the screen's available area with its frame counted, and the map window shows its status
// line below the whole world map with nothing that scrolls.
//
// The test starts itself again inside xvfb-run with openbox running, once for each screen; that inner
// run does the work.
#include "under_openbox.h"

#include "every_window.h"
#include "map/map_surface.h"
#include "map/map_window.h"
#include "program/program_setup.h"
#include "test_context.h"

#include <QApplication>
#include <QMargins>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>

namespace {
constexpr const char* InnerRun = "KESTRAVA_SCREENS_INNER";

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What an X tool prints, or nothing when it fails.
QString run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<int> numbersAfter(const QString& text, const QString& pattern)
{
    QList<int> numbers;
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    for (int i = 1; i <= m.lastCapturedIndex(); ++i)
        numbers << m.captured(i).toInt();
    return numbers;
}

// The window with the frame the window manager put around it, in the X server's pixels; none before it
// has framed it.
std::optional<QRect> framedWindow(const QWidget* window)
{
    const QString id = QString::number(window->windowHandle()->winId());
    const QList<int> extents =
        numbersAfter(run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}),
                     QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    if (extents.size() != 4 || extents.at(2) == 0)
        return std::nullopt;
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QList<int> x = numbersAfter(info, QStringLiteral("Absolute upper-left X: +(-?\\d+)"));
    const QList<int> y = numbersAfter(info, QStringLiteral("Absolute upper-left Y: +(-?\\d+)"));
    const QList<int> w = numbersAfter(info, QStringLiteral("Width: (\\d+)"));
    const QList<int> h = numbersAfter(info, QStringLiteral("Height: (\\d+)"));
    if (x.isEmpty() || y.isEmpty() || w.isEmpty() || h.isEmpty())
        return std::nullopt;
    return QRect(x.at(0), y.at(0), w.at(0), h.at(0))
        .marginsAdded(QMargins(extents.at(0), extents.at(2), extents.at(1), extents.at(3)));
}

// The desktop's work area (the screen less its panels) in the X server's pixels.
QRect workArea()
{
    const QList<int> area =
        numbersAfter(run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}),
                     QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    return area.size() == 4 ? QRect(area.at(0), area.at(1), area.at(2), area.at(3)) : QRect();
}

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
        QTRY_VERIFY_WITH_TIMEOUT(framedWindow(window.get()), 20000);
        QTest::qWait(200); // the window manager's last move of the framed window
        const QRect outer = framedWindow(window.get()).value_or(QRect());
        const QRect available = workArea();
        QVERIFY(!available.isEmpty());
        QVERIFY2(available.contains(outer),
                 qPrintable(QStringLiteral("%1 with its frame %2 on %3 (scale %4)")
                                .arg(name, text(outer), text(available), qEnvironmentVariable("QT_SCALE_FACTOR"))));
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        env.insert(QLatin1String(InnerRun), QStringLiteral("1"));
        const OpenboxRun run = runUnderOpenbox(env, screen, 120000);
        QVERIFY2(run.succeeded, qPrintable(run.output));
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
