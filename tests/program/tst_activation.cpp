// When the main windows run their Activate routine: only when a window becomes the program's
// active window coming from another window of the program.
#include "map/map_window.h"
#include "message_box_prompts.h"
#include "prefix/prefix_finder_window.h"
#include "program/app_windows.h"
#include "test_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {
const QString FinderLeft = MemorySettingsStore::id("Oskel\\Halvik", "Quorvel", "Left");
const QString FinderTop = MemorySettingsStore::id("Oskel\\Halvik", "Quorvel", "Top");
} // namespace

class TestActivation : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> m_t;
    std::unique_ptr<AppWindows> m_windows;

    QWidget* mainWindow(const QString& name) const
    {
        return name == u"finder" ? static_cast<QWidget*>(m_windows->finder()) : static_cast<QWidget*>(m_windows->map());
    }
    // Gives `window` the focus as the window manager does when the user clicks it.
    static bool focus(QWidget* window)
    {
        window->activateWindow();
        // (A dialog counts as active while its owner is; what matters is which window has the focus.)
        return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 2000);
    }

private slots:
    void initTestCase() { setUpTestFonts(); }
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyFixture(QStringLiteral("prefix/country.txt"), QStringLiteral("country.txt"));
        m_windows = std::make_unique<AppWindows>(m_t->context);
        m_t->context.windows = m_windows.get();
    }
    void cleanup()
    {
        for (QWidget* w : {mainWindow("finder"), mainWindow("map")})
            delete w;
        m_windows.reset();
        m_t.reset();
    }

    // Steps: "finder" and "map" open the window or bring it forward (as the buttons that open the
    // other main window do); "click finder"/"click map" give an open window the focus; "message"
    // shows a message box over the active window and closes it; "dialog" does the same with one of
    // the program's own modal dialogs; "away" puts another application in front and comes back;
    // "minimise" minimises the active window and restores it.
    void activateCount_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("finder");
        QTest::addColumn<int>("map");
        QTest::newRow("first show") << QStringList{"finder"} << 1 << 0;
        QTest::newRow("first show of the map") << QStringList{"map"} << 0 << 1;
        QTest::newRow("finder, map, finder") << QStringList{"finder", "map", "click finder"} << 2 << 1;
        QTest::newRow("back and forth twice")
            << QStringList{"finder", "map", "click finder", "click map", "click finder"} << 3 << 2;
        QTest::newRow("the map's button opens the finder") << QStringList{"map", "finder", "map"} << 1 << 2;
        QTest::newRow("message box closed") << QStringList{"finder", "message", "message"} << 1 << 0;
        QTest::newRow("message box on the map") << QStringList{"finder", "map", "message"} << 1 << 1;
        QTest::newRow("another application") << QStringList{"finder", "away", "away"} << 1 << 0;
        QTest::newRow("another application, then the map")
            << QStringList{"finder", "map", "away", "click finder"} << 2 << 1;
        QTest::newRow("own dialog closed") << QStringList{"finder", "dialog"} << 2 << 0;
        QTest::newRow("own dialog on the map") << QStringList{"map", "dialog", "message"} << 0 << 2;
        QTest::newRow("minimised and restored") << QStringList{"finder", "minimise"} << 1 << 0;
        QTest::newRow("clicking the active window") << QStringList{"finder", "click finder"} << 1 << 0;
    }
    void activateCount()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, finder);
        QFETCH(int, map);
        ProgramActivation& activation = m_windows->activation();
        for (const QString& step : steps) {
            QWidget* active = QApplication::activeWindow();
            if (step == u"finder") {
                m_windows->openFinder();
                QVERIFY(focus(m_windows->finder()));
            } else if (step == u"map") {
                m_windows->openMap()->showMapWindow();
                QVERIFY(focus(m_windows->map()));
            } else if (step.startsWith(u"click ")) {
                QVERIFY(focus(mainWindow(step.mid(6))));
            } else if (step == u"message") {
                QVERIFY(active);
                auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("No locator"),
                                            QStringLiteral("Please enter a home locator!"), QMessageBox::Ok, active);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->open();
                QVERIFY(focus(box));
                box->close();
                QVERIFY(focus(active));
            } else if (step == u"dialog") {
                QVERIFY(active);
                QPointer<QDialog> dialog = new QDialog(active);
                m_windows->showCompanion(dialog, Modality::Modal);
                QVERIFY(focus(dialog));
                dialog->close();
                QTRY_VERIFY(!dialog);
                QVERIFY(focus(active));
            } else if (step == u"away") {
                QVERIFY(active);
                activation.focusWindowChanged(nullptr);
                activation.focusWindowChanged(active->windowHandle());
            } else if (step == u"minimise") {
                QVERIFY(active);
                active->showMinimized();
                QCoreApplication::processEvents();
                active->showNormal();
                QVERIFY(focus(active));
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
        }
        QCOMPARE(activation.activations(m_windows->finder()), finder);
        QCOMPARE(activation.activations(m_windows->map()), map);
    }

    // The start-up argument is applied at the first showing, without waiting for the focus.
    void firstShowingAppliesTheArgumentAtOnce()
    {
        m_t->context.values.StartupArgument = QStringLiteral("DL");
        m_windows->openFinder();
        QVERIFY(m_t->context.values.StartupArgument.isEmpty());
        QCOMPARE(m_windows->finder()->controls().prefixBox->text(), QStringLiteral("DL"));
    }

    // What the user lost when every message box activated the window again.
    void messageBoxKeepsTheFindersChoiceAndPlace()
    {
        ClosingMessageBoxPrompts prompts;
        m_t->context.prompts = &prompts;
        m_t->store.values.insert(FinderLeft, QStringLiteral("1500"));
        m_t->store.values.insert(FinderTop, QStringLiteral("1200"));
        m_windows->openFinder();
        PrefixFinderWindow* finder = m_windows->finder();
        QVERIFY(focus(finder));
        finder->controls().showOnStart->setChecked(false);
        finder->move(300, 250);
        finder->controls().autoSearch->setChecked(false);
        finder->controls().prefixBox->setText(QStringLiteral("ZZZZ"));
        finder->findFromUser();
        QCOMPARE(prompts.shown.size(), 1);
        QTRY_VERIFY(finder->isActiveWindow());
        QTest::qWait(50);
        QVERIFY(!finder->controls().showOnStart->isChecked());
        QCOMPARE(finder->pos(), QPoint(300, 250));
    }

    void messageBoxOnTheMapLeavesTheFocusInTheHomeBox_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("message");
        QTest::newRow("seven characters") << "JO20AWX"
                                          << "Invallid locator!";
        QTest::newRow("blank home") << "  JO"
                                    << "Please enter a home locator!";
    }
    void messageBoxOnTheMapLeavesTheFocusInTheHomeBox()
    {
        QFETCH(QString, home);
        QFETCH(QString, message);
        ClosingMessageBoxPrompts prompts;
        m_t->context.prompts = &prompts;
        m_windows->openMap();
        MapWindow* map = m_windows->map();
        QVERIFY(focus(map));
        map->ui().homeBox->setEditText(home);
        map->ui().targetBox->setEditText(QStringLiteral("FN31"));
        QTest::mouseClick(map->ui().calculateButton, Qt::LeftButton);
        QCOMPARE(prompts.shown.size(), 1);
        QVERIFY(prompts.shown.first().text.startsWith(message));
        QTRY_VERIFY(map->isActiveWindow());
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), map->ui().homeBox);
    }
};

QTEST_MAIN(TestActivation)
#include "tst_activation.moc"
