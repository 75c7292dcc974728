/*
 * Checks which window a start opens, with which argument, and what closing the windows writes back
 * to the settings store. Each test gets a new temporary folder, an empty in-memory store and a
 * context pointing at both. The table-driven test passes a recording directory to the splash form,
 * so it compares requests without opening real windows. The others use the real window directory,
 * move and close actual windows, and then read the store.
 */
#include "app/app_context.h"
#include "app/window_directory.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"
#include "program/app_windows.h"
#include "program/startup_form.h"
#include "recording_window_directory.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Holds the start-up choice: "1" opens the map, while "0", a missing value or anything unusable
// opens the prefix finder. Its first two parts are separate here, unlike the position keys, which
// join them with a backslash.
const QString StartupKey = MemorySettingsStore::id("Oskel", "Halvik", "Startup");
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // The context keeps plain pointers to members of this class. Assigning a new
    // MemorySettingsStore empties the store but leaves its address the same, so the pointer set
    // below stays good.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = MemorySettingsStore();
        m_context = std::make_unique<AppContext>();
        m_context->folder = ProgramFolder(m_dir->path());
        m_context->store = &m_store;
        m_context->prompts = &m_prompts;
        m_context->shell = &m_shell;
    }
    void cleanup()
    {
        // Deleting a window deletes its pop-ups too, so hold the list by guarded pointers.
        QList<QPointer<QWidget>> windows;
        // Only windows without a parent are collected, because a parent deletes its children
        // itself. By now the test's local splash and window directory are gone, and this removes
        // whatever windows are still open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                windows << w;
        for (const auto& w : windows)
            delete w.data();
    }

    void opensTheChosenWindowWithItsArgument_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("opened");
        QTest::newRow("first run") << QString() << ""
                                   << "finder:";
        QTest::newRow("stored 1") << "1"
                                  << ""
                                  << "map:";
        QTest::newRow("stored 0") << "0"
                                  << ""
                                  << "finder:";
        QTest::newRow("stored 2") << "2"
                                  << ""
                                  << "finder:";
        QTest::newRow("stored garbage") << "abc"
                                        << ""
                                        << "finder:";
        // The argument decides before the stored choice does: with "1" stored, PA3 still goes to
        // the finder.
        QTest::newRow("prefix argument wins over stored map") << "1"
                                                              << "PA3"
                                                              << "finder:PA3";
        QTest::newRow("blanks trimmed, case kept") << ""
                                                   << " pa3 "
                                                   << "finder:pa3";
        // After a recognised switch the rest is put in upper case, io91wm becoming IO91WM, whereas
        // a plain argument such as pa3 keeps its case.
        QTest::newRow("runloc") << ""
                                << "/RUNLOC io91wm"
                                << "map:IO91WM";
        QTest::newRow("runpre") << "1"
                                << "/runpre dl"
                                << "finder:DL";
        // With nothing behind it the switch does not count as one, and the text goes to the finder
        // like any other argument.
        QTest::newRow("runloc alone") << ""
                                      << "/RUNLOC"
                                      << "finder:/RUNLOC";
        // No blank is needed after the switch; what follows its seven characters is the locator.
        QTest::newRow("runloc glued") << ""
                                      << "/RUNLOCIO91"
                                      << "map:IO91";
        // Neither switch: the whole argument is the prefix finder's, nothing is cut off unseen.
        QTest::newRow("unknown switch") << "1"
                                        << "/XYZABC JO20"
                                        << "finder:/XYZABC JO20";
    }
    void opensTheChosenWindowWithItsArgument()
    {
        QFETCH(QString, stored);
        QFETCH(QString, argument);
        QFETCH(QString, opened);
        // A null string means that no value exists, as on a first run. The rows with "" are not
        // null, so they store an empty value and cover that case as well.
        if (!stored.isNull())
            m_store.values.insert(StartupKey, stored);
        RecordingWindowDirectory windows(m_context.get());
        StartupForm splash(*m_context, windows);
        splash.start(argument);
        // Exactly one request is expected, and the count is checked first because first() on an
        // empty list is not allowed.
        QCOMPARE(windows.requests.size(), 1);
        QCOMPARE(windows.requests.first().window + u':' + windows.requests.first().startupArgument, opened);
        QVERIFY(!splash.isClosed());
    }

    // The real windows: positions and the start-up choice survive through the store.
    void closingSavesPositionAndStartupChoice()
    {
        m_store.values.insert(MemorySettingsStore::id("Oskel\\Halvik", "Quorvel", "Left"), "1500");
        m_store.values.insert(MemorySettingsStore::id("Oskel\\Halvik", "Quorvel", "Top"), "1200");
        AppWindows windows(*m_context);
        m_context->windows = &windows;
        StartupForm splash(*m_context, windows);
        // Gives code that only knows the context a way to close this splash. It must be set before
        // the finder closes, as the test then expects the splash to be closed too.
        m_context->closeSplash = [&splash] { splash.close(); };
        splash.start(QString());
        QPointer<PrefixFinderWindow> finder = windows.finder();
        QVERIFY(finder);
        QVERIFY(finder->isVisible());
        // Positions are stored in twips, 15 to a pixel: 1500 / 15 = 100 and 1200 / 15 = 80. On the
        // way back 200 * 15 = 3000 and 150 * 15 = 2250.
        QCOMPARE(finder->pos(), QPoint(100, 80)); // 1500 and 1200 twips
        finder->move(200, 150);
        // Clearing the finder's box chooses the other window, so closing stores "1", the map.
        finder->controls().showOnStart->setChecked(false);
        finder->close();
        QVERIFY(splash.isClosed());
        QCOMPARE(m_store.values.value(StartupKey), QString("1"));
        QCOMPARE(m_store.values.value(MemorySettingsStore::id("Oskel\\Halvik", "Quorvel", "Left")), QString("3000"));
        QCOMPARE(m_store.values.value(MemorySettingsStore::id("Oskel\\Halvik", "Quorvel", "Top")), QString("2250"));
    }

    void closingOneWindowSavesTheOthersLastLoadedPosition()
    {
        AppWindows windows(*m_context);
        m_context->windows = &windows;
        StartupForm splash(*m_context, windows);
        splash.start(QString());
        QPointer<PrefixFinderWindow> finder = windows.finder();
        // Activation puts the window at its saved place, so the move has to come after it or it
        // would be undone.
        finder->activate();
        finder->move(300, 200); // moved, not yet saved
        windows.openMap();
        QPointer<MapWindow> map = windows.map();
        QVERIFY(map && map->isVisible());
        map->move(50, 60);
        map->close();
        QVERIFY(finder); // the prefix finder stays open
        const auto finderLeft = MemorySettingsStore::id("Oskel\\Halvik", "Quorvel", "Left");
        // Nothing was stored for the finder, so its loaded left is 0. Closing the map writes that,
        // not the 300 it stands at; the finder's own close later writes 300 * 15 = 4500. The map
        // saves its current place, 50 * 15 = 750.
        QCOMPARE(m_store.values.value(finderLeft), QString("0")); // the last loaded value, not the current one
        QCOMPARE(m_store.values.value(MemorySettingsStore::id("Oskel\\Halvik", "Varnhold", "Left")), QString("750"));
        finder->close();
        QCOMPARE(m_store.values.value(finderLeft), QString("4500"));
        QCOMPARE(m_store.values.value(StartupKey), QString("0"));
    }

    void activationPutsTheFinderBackAtItsSavedPlace()
    {
        m_store.values.insert(MemorySettingsStore::id("Oskel\\Halvik", "Quorvel", "Left"), "1500");
        m_store.values.insert(MemorySettingsStore::id("Oskel\\Halvik", "Quorvel", "Top"), "1200");
        AppWindows windows(*m_context);
        m_context->windows = &windows;
        windows.openFinder();
        PrefixFinderWindow* finder = windows.finder();
        finder->move(400, 300);
        // The move to 400, 300 was never saved, so the store still holds 1500 and 1200, and
        // activation returns the window to 100, 80.
        finder->activate();
        QCOMPARE(finder->pos(), QPoint(100, 80));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    MemorySettingsStore m_store;
    RecordingPrompts m_prompts;
    RecordingShell m_shell;
    // Declared last and so destroyed first, before the store, prompts and shell it points to.
    std::unique_ptr<AppContext> m_context;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
