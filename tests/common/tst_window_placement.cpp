// Where a main window stands: stored positions are applied only where the window can be seen,
// and a window that stands on no screen does not overwrite the stored position.
#include "common/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {
// Stored positions are in twips, 15 to the pixel: 4500 twips are 300 pixels.
constexpr int Twips = 15;
} // namespace

// Places unshown widgets of 400 by 300 pixels, so no window frame shifts pos(). Limits come from
// the primary screen at run time, not from a fixed size.
class TestWindowPlacement : public QObject {
    Q_OBJECT

    QRect screen() const { return QGuiApplication::primaryScreen()->geometry(); }

private slots:
    void restore_data()
    {
        QTest::addColumn<int>("left"); // twips
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("placed"); // else centred
        const QRect area = screen();
        QTest::newRow("on the screen, kept exactly") << 4500 << 3000 << true;
        // The left edge stands 50 pixels short of the last column: a strip in view is enough to
        // keep the position.
        QTest::newRow("partly past the right edge") << (area.right() - 50) * Twips << 3000 << true;
        // QRect::right() is the last column inside, so one more is the first column off the
        // screen.
        QTest::newRow("past the right edge") << (area.right() + 1) * Twips << 3000 << false;
        QTest::newRow("past the bottom edge") << 4500 << (area.bottom() + 1) * Twips << false;
        // 30000 / 15 = 2000 pixels each way, a point taken to lie outside the screen.
        QTest::newRow("30000 twips") << 30000 << 30000 << false;
        QTest::newRow("largest stored value") << 2147483647 << 2147483647 << false;
        // A pair of zeros counts as no position, so the window is centred and not put in the top
        // left corner.
        QTest::newRow("nothing stored") << 0 << 0 << false;
    }
    void restore()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(bool, placed);
        QWidget window;
        window.resize(400, 300);
        std::int32_t storedLeft = left;
        std::int32_t storedTop = top;
        const WindowPlacement placement(&window, storedLeft, storedTop);
        placement.restore();
        // Half of 400 by 300 is taken from the centre of the screen to get the top left corner.
        const QPoint centred = screen().center() - QPoint(200, 150);
        QCOMPARE(window.pos(), placed ? QPoint(left / Twips, top / Twips) : centred);

        // Activation does not move it off the screen either.
        window.move(100, 100);
        placement.returnToStored();
        // Without a usable stored position the window stays where it was moved; unlike restore(),
        // this call does not centre it.
        QCOMPARE(window.pos(), placed ? QPoint(left / Twips, top / Twips) : QPoint(100, 100));
    }

    void save_data()
    {
        QTest::addColumn<QPoint>("at"); // where the window stands when it closes
        QTest::addColumn<int>("left");  // stored afterwards
        QTest::addColumn<int>("top");
        const QRect area = screen();
        QTest::newRow("on the screen") << QPoint(300, 200) << 4500 << 3000;
        // The two values are handled separately: a left of 0 is not stored, while the top still
        // becomes 200 * 15 = 3000.
        QTest::newRow("left edge at 0 keeps the stored left") << QPoint(0, 200) << 1500 << 3000;
        // Here the top of 200 would be valid by itself, but a window out of view changes neither
        // value.
        QTest::newRow("off every screen keeps both") << QPoint(area.right() + 100, 200) << 1500 << 1500;
        QTest::newRow("far below keeps both") << QPoint(300, area.bottom() + 5000) << 1500 << 1500;
    }
    void save()
    {
        QFETCH(QPoint, at);
        QFETCH(int, left);
        QFETCH(int, top);
        QWidget window;
        window.resize(400, 300);
        window.move(at);
        // 1500 is the result of no position in the table, so an untouched value can be told from a
        // stored one.
        std::int32_t storedLeft = 1500;
        std::int32_t storedTop = 1500;
        // save() takes no arguments and writes through to the two variables given to the
        // constructor, so they must outlive the object.
        WindowPlacement(&window, storedLeft, storedTop).save();
        QCOMPARE(storedLeft, left);
        QCOMPARE(storedTop, top);
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
