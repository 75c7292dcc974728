// The antenna rotator on the prefix finder, against Hamlib's real rotctld with its dummy rotator: the
// entity line's menu and the window's keys turn the antenna to the short and the long path of the
// entity from the map's default home; Stop and Park sit in the same menu; without a rotator set up only
// "Rotator…" is there, and without a rotator connection nothing at all.
#include "app/app_context.h"
#include "prefix/prefix_finder_layout.h"
#include "prefix/prefix_finder_rotator.h"
#include "prefix/prefix_finder_window.h"
#include "rotator/rotator_actions.h"
#include "rotator/rotator_connection.h"
#include "rotctld_daemon.h"
#include "test_context.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {
// The dummy standing at `start` within a 0-360 rotator (see tst_rotator_connection).
QStringList standingAt(double start)
{
    // The limits move by the same amount as the -o value. For a start of 70 the arguments are
    // min_az=-70, max_az=290 and -o -70, which is still a span of 360 degrees.
    return {QStringLiteral("-C"), QStringLiteral("min_az=%1,max_az=%2").arg(-start).arg(360 - start),
            QStringLiteral("-o"), QString::number(-start)};
}

QStringList visibleCaptions(const QMenu* menu)
{
    QStringList captions;
    // Hidden entries are left out, so the list holds what a user would see. A separator becomes
    // "-", which the tests use to find where the rotator's part of the menu begins.
    for (const QAction* entry : menu->actions())
        if (entry->isVisible())
            captions << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    return captions;
}
} // namespace

// Each test gets a fresh context and connection from init(), then calls open(), which configures
// the connection, builds the window and searches for a call. The turning tests also start a
// rotctld of their own and check both the signal sent and the position the daemon reports.
class TestFinderRotator : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> m_t;
    // The context gets a plain pointer to this object, so it has to outlive the window that is
    // built on that context.
    std::unique_ptr<RotatorConnection> m_rotator;
    // Owned by the test and deleted in cleanup(); a QPointer turns null if the window is destroyed
    // earlier, and deleting null does nothing.
    QPointer<PrefixFinderWindow> m_form;

    PrefixFinderWindow& open(const RotatorSettings& settings, bool withConnection = true)
    {
        m_rotator->configure(settings);
        // Set before the window is built, so the constructor already finds the connection, or null
        // for the test without one.
        m_t->context.rotator = withConnection ? m_rotator.get() : nullptr;
        m_form = new PrefixFinderWindow(m_t->context);
        m_form->show();
        // DL1ABC from JO20: 78° (LP 258°).
        m_form->controls().prefixBox->setText(QStringLiteral("DL1ABC"));
        m_form->findFromUser();
        return *m_form;
    }
    FinderRotator* rotatorOf(PrefixFinderWindow& w) const { return w.findChild<FinderRotator*>(); }

private slots:
    void initTestCase()
    {
        // When initTestCase() fails, Qt Test skips the other tests, so a rotctld that cannot start
        // is reported once, with its own error text.
        RotctldDaemon probe;
        QVERIFY2(probe.start(), qPrintable(probe.error()));
    }
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyFixture(QStringLiteral("prefix/country.txt"), QStringLiteral("country.txt"));
        m_t->copyData(QStringLiteral("cty.dat"));
        // The home locator fixes where bearings are measured from. From JO20 the short path is 78
        // degrees, and the long path is the opposite direction, 78 + 180 = 258.
        m_t->write(QStringLiteral("Varnhold.ini"), ";VARNHOLD, locator map settings of Kestrava version 1.0.2\r\n"
                                                   "[Default home]\r\nJO20\r\n[Default Target]\r\n\r\n");
        m_rotator = std::make_unique<RotatorConnection>();
    }
    void cleanup()
    {
        // The window goes first, while the connection and the context it was built with still
        // exist.
        delete m_form.data();
        m_rotator.reset();
        m_t.reset();
    }

    void turnToTheEntity_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("longPath");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<double>("expected");
        // Each start is 7 or 8 degrees away from its target, so the dummy has only a short way to
        // go within the time limit below.
        QTest::newRow("menu, short path") << 70.0 << false << false << 78.0;
        QTest::newRow("menu, long path") << 250.0 << true << false << 258.0;
        QTest::newRow("Ctrl+T") << 85.0 << false << true << 78.0;
        QTest::newRow("Ctrl+Shift+T") << 265.0 << true << true << 258.0;
    }
    void turnToTheEntity()
    {
        QFETCH(double, start);
        QFETCH(bool, longPath);
        QFETCH(bool, byKey);
        QFETCH(double, expected);
        RotctldDaemon rotctld(standingAt(start));
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        RotatorSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = rotctld.port();
        settings.range = RotatorSettings::Range::From0To360;
        PrefixFinderWindow& w = open(settings);
        // A missing bearing shows up as -1 in the failure message.
        QCOMPARE(w.entityBearing().value_or(-1), 78.0);
        // The spy is connected before the key or menu entry is used, so that the signal cannot
        // slip past it.
        QSignalSpy turning(m_rotator.get(), &RotatorConnection::turning);
        if (byKey) {
            // Qt matches window shortcuts only in the active window, so the key must wait for
            // activation.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(&w, Qt::Key_T, longPath ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        } else {
            std::unique_ptr<QMenu> menu(rotatorOf(w)->makeMenu());
            // Everything before the first separator is cut off; the comparison covers the
            // separator and the rotator entries after it, in order.
            QCOMPARE(visibleCaptions(menu.get()).mid(visibleCaptions(menu.get()).indexOf(QStringLiteral("-"))),
                     (QStringList{"-", "Turn antenna to the entity", "Turn antenna to the entity (long path)",
                                  "Stop antenna", "Park antenna", "Rotator\u2026"}));
            QAction* turn = w.findChild<QAction*>(longPath ? QStringLiteral("menuEntityTurnLongPath")
                                                           : QStringLiteral("menuEntityTurn"));
            // The action was looked up by object name in the window; this proves that it is also
            // the one the menu offers.
            QVERIFY(turn && menu->actions().contains(turn));
            turn->trigger();
        }
        // wait() counts emissions that arrive after it is called, so the signal has to come
        // through the event loop and not during the key press or trigger.
        QVERIFY(turning.wait(5000));
        QCOMPARE(turning.first().first().toDouble(), expected);
        // The daemon is asked directly, and repeatedly because the antenna needs time to turn;
        // half a degree of difference is accepted.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(rotctld.position() - expected) < 0.5, 10000);
        // The menu then tells where the antenna is.
        QTRY_COMPARE_WITH_TIMEOUT(m_rotator->statusText(), QStringLiteral("Antenna %1°").arg(expected), 3000);
        std::unique_ptr<QMenu> menu(rotatorOf(w)->makeMenu());
        QVERIFY(visibleCaptions(menu.get()).contains(QStringLiteral("Antenna %1°").arg(expected)));
    }

    void withoutARotator()
    {
        PrefixFinderWindow& set = open(RotatorSettings());
        std::unique_ptr<QMenu> menu(rotatorOf(set)->makeMenu());
        const QStringList captions = visibleCaptions(menu.get());
        QCOMPARE(captions.mid(captions.indexOf(QStringLiteral("-"))), (QStringList{"-", "Rotator\u2026"}));
        QTest::keyClick(&set, Qt::Key_T, Qt::ControlModifier);
        // Nothing is expected to happen, so there is no signal to wait for; the pause gives an
        // unwanted turn time to show in the status text.
        QTest::qWait(200);
        QVERIFY(m_rotator->statusText().isEmpty());
    }

    void withoutAConnection()
    {
        PrefixFinderWindow& none = open(RotatorSettings(), false);
        QCOMPARE(none.controls().entityLine->contextMenuPolicy(), Qt::ActionsContextMenu);
        // The FinderRotator child exists even without a connection, but it has no actions to
        // offer.
        QVERIFY(!rotatorOf(none)->actions());
    }
};

QTEST_MAIN(TestFinderRotator)
#include "tst_finder_rotator.moc"
