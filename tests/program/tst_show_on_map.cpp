// "Show on map" of the prefix finder through the program's own window directory: the map window
// opens with the entity's locator as target and calculates from its default home, and shows the
// very distance and heading the finder's entity line gave.
#include "app/app_context.h"
#include "common/map_settings_file.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"
#include "program/app_windows.h"
#include "test_context.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

class TestShowOnMap : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> m_t;
    // Declared after m_t, so it is destroyed first: AppWindows is built on the context that m_t
    // owns.
    std::unique_ptr<AppWindows> m_windows;

private slots:
    // Runs before each data row, so the second row starts with new windows and a new context, not
    // with the map left by the first.
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyData(QStringLiteral("country.txt"));
        m_t->copyData(QStringLiteral("cty.dat"));
        MapSettings settings;
        settings.defaultHome = QStringLiteral("JO20");
        // The home has to be on disk before a map window opens, since the test never types one and
        // still expects JO20 in the home box.
        QVERIFY(MapSettingsFile(m_t->path(MapSettingsFile::FileName)).save(settings, 0, QStringLiteral("1.0.2")));
        m_windows = std::make_unique<AppWindows>(m_t->context);
        m_t->context.windows = m_windows.get();
    }
    void cleanup()
    {
        // Both pointers are read before the first delete, and either may be null when a check
        // failed early. The windows go before m_windows and the context. Clearing WA_DeleteOnClose
        // leaves the deletion to this loop even if a window gets closed on the way.
        for (QWidget* window : {static_cast<QWidget*>(m_windows->finder()), static_cast<QWidget*>(m_windows->map())}) {
            if (window) {
                window->setAttribute(Qt::WA_DeleteOnClose, false);
                delete window;
            }
        }
        m_windows.reset();
        m_t.reset();
    }

    void mapCalculatesWhatTheEntityLineSays_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("line");
        // The bearing in brackets is the opposite direction: 342 - 180 = 162, and 275 - 180 = 95
        // in the next row.
        QTest::newRow("Hawaii") << "KH6/W1ABC"
                                << "BL11GC"
                                << "342\u00b0 (LP 162\u00b0) \u00b7 11861 km from JO20";
        QTest::newRow("Guantanamo") << "KG4AB"
                                    << "FL20MA"
                                    << "275\u00b0 (LP 95\u00b0) \u00b7 7595 km from JO20";
    }
    void mapCalculatesWhatTheEntityLineSays()
    {
        QFETCH(QString, call);
        QFETCH(QString, target);
        QFETCH(QString, line);
        m_windows->openFinder();
        PrefixFinderWindow* finder = m_windows->finder();
        QVERIFY(finder);
        finder->controls().prefixBox->setText(call);
        finder->findFromUser();
        // Only the end is compared, so whatever the line puts before the bearing is free to
        // change.
        QVERIFY2(finder->controls().entityLine->text().endsWith(line),
                 qPrintable(finder->controls().entityLine->text()));

        // The context menu away from any line: the entity line's entity.
        QPlainTextEdit* output = finder->controls().outputBox;
        // The signal is emitted by hand, two pixels above the lower edge and so below a short
        // result. Directly connected slots finish before emit returns, which is why the popup can
        // be fetched right afterwards.
        emit output->customContextMenuRequested(QPoint(4, output->viewport()->height() - 2));
        // The menu closes itself (and is deleted) when the map window comes up.
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QVERIFY(finder->controls().showOnMapAction->isEnabled());
        finder->controls().showOnMapAction->trigger();
        if (menu)
            menu->close();

        MapWindow* map = m_windows->map();
        QVERIFY(map);
        QVERIFY(map->isVisible());
        QCOMPARE(map->ui().homeBox->currentText(), QStringLiteral("JO20"));
        QCOMPARE(map->ui().targetBox->currentText().toUpper(), target);
        // For Hawaii the parts are "342° (LP 162°)" and "11861 km from JO20". The text before the
        // first blank of the second gives 11861, and the text before the first degree sign of the
        // first gives 342.
        const QStringList parts = line.split(QStringLiteral(" \u00b7 "));
        const QString kilometres = parts.at(1).section(u' ', 0, 0);
        const QString azimuth = parts.at(0).section(u'\u00b0', 0, 0);
        QVERIFY2(map->ui().resultKilometres->text().contains(kilometres),
                 qPrintable(map->ui().resultKilometres->text()));
        QVERIFY2(map->ui().resultAzimuth->text().contains(azimuth), qPrintable(map->ui().resultAzimuth->text()));
    }
};

QTEST_MAIN(TestShowOnMap)
#include "tst_show_on_map.moc"
