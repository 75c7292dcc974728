// The map window's Select User Maps through the program's own window directory: the map selector opens
// modal for the map window without a nested event loop, and the map window goes on when it closes.
#include "map/map_selector.h"
#include "map/map_window.h"
#include "program/app_windows.h"
#include "test_context.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TestMapSelectorOpener : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpTestFonts(); }
    void okShowsTheChosenMap_data();
    void okShowsTheChosenMap();
};

void TestMapSelectorOpener::okShowsTheChosenMap_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestMapSelectorOpener::okShowsTheChosenMap()
{
    QFETCH(bool, ok);
    TestContext test;
    QDir(test.dir.path()).mkdir(QStringLiteral("Maps"));
    test.copyData(QStringLiteral("Maps/europe.gif"));
    test.copyData(QStringLiteral("Maps/europe.ini"));
    AppWindows windows(test.context);
    test.context.windows = &windows;
    windows.openMap();
    QPointer<MapWindow> map = windows.map();
    map->ui().userOption->click();

    QTest::mouseClick(map->ui().selectUserMapsButton, Qt::LeftButton); // returns at once
    QPointer<MapSelector> selector = map->findChild<MapSelector*>();
    QVERIFY(selector);
    QVERIFY(selector->isVisible());
    QVERIFY(selector->isModal());
    QCOMPARE(selector->windowModality(), Qt::ApplicationModal); // like every modal companion
    QCOMPARE(selector->parentWidget(), map.data());
    QCOMPARE(map->windowTitle(), QStringLiteral("Kestrava 1.0 |- Varnhold -| Map: World")); // nothing chosen yet

    selector->ui().mapList->setCurrentRow(0);
    QTest::mouseClick(ok ? selector->ui().okButton : selector->ui().cancelButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!selector); // gone with its closing
    QCOMPARE(map->windowTitle(), ok ? QStringLiteral("Kestrava 1.0 |- Varnhold -| Map: Europe")
                                    : QStringLiteral("Kestrava 1.0 |- Varnhold -| Map: World"));
    delete map.data();
}

QTEST_MAIN(TestMapSelectorOpener)
#include "tst_map_selector_opener.moc"
