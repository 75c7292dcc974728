// The "Rotator…" dialog: its settings go to the program's own settings file and to the rotator
// connection on OK; Test reads the position back from a real rotctld, or says why it could not.
#include "common/settings_store.h"
#include "rotator/rotator_connection.h"
#include "rotator/rotator_dialog.h"
#include "rotctld_daemon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// Each case builds its dialog over a MemorySettingsStore, whose values map shows what was stored,
// and works the widgets through controls() without showing the dialog.
class TestRotatorDialog : public QObject {
    Q_OBJECT

private slots:
    void testReadsThePositionBack()
    {
        // Declared before the dialog so that it outlives it: locals are destroyed in reverse
        // order.
        RotctldDaemon rotctld;
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        MemorySettingsStore store;
        RotatorDialog dialog(&store, nullptr);
        const RotatorDialogControls& ui = dialog.controls();
        QVERIFY(!ui.useRotator->isChecked());
        // Test stays disabled until the rotator is in use, so the box must be ticked before the
        // click below can do anything.
        QVERIFY(!ui.testButton->isEnabled());
        ui.useRotator->setChecked(true);
        ui.host->setText(QStringLiteral("127.0.0.1"));
        ui.port->setValue(rotctld.port());
        QTest::mouseClick(ui.testButton, Qt::LeftButton);
        // The answer arrives through the event loop, so the text is polled for up to 5 s. The
        // comparison is exact: the range has a true minus sign and a single ellipsis character.
        QTRY_COMPARE_WITH_TIMEOUT(ui.testResult->text(),
                                  QStringLiteral("Antenna at 0° (rotator position 0.0, range \u2212180\u2026450)"),
                                  5000);
    }

    void testSaysWhyNot()
    {
        // No daemon is started on this port, so the connection is refused.
        const quint16 port = RotctldDaemon::freePort();
        MemorySettingsStore store;
        RotatorDialog dialog(&store, nullptr);
        const RotatorDialogControls& ui = dialog.controls();
        ui.useRotator->setChecked(true);
        ui.host->setText(QStringLiteral("127.0.0.1"));
        ui.port->setValue(port);
        dialog.test();
        QTRY_COMPARE_WITH_TIMEOUT(
            ui.testResult->text(),
            QStringLiteral("No rotator at 127.0.0.1:%1: connection refused (is rotctld running?)").arg(port), 3000);
        // Nothing was stored by a test.
        QVERIFY(store.values.isEmpty());
    }

    // OK writes the section a script can set too and hands the settings to the connection; no
    // command is sent by it.
    void okStoresAndConfigures()
    {
        MemorySettingsStore store;
        // Stored before the dialog is built, because its widgets are filled by the time the
        // constructor returns: the address ticks the box and splits into shack and 4600.
        store.values.insert(MemorySettingsStore::id("Kestrava", "Rotator", "Address"), QStringLiteral("shack:4600"));
        store.values.insert(MemorySettingsStore::id("Kestrava", "Rotator", "BeamWidth"), QStringLiteral("50"));
        RotatorConnection connection;
        RotatorDialog dialog(&store, &connection);
        const RotatorDialogControls& ui = dialog.controls();
        QVERIFY(ui.useRotator->isChecked());
        QCOMPARE(ui.host->text(), QStringLiteral("shack"));
        QCOMPARE(ui.port->value(), 4600);
        QCOMPARE(ui.beamWidth->value(), 50);
        QCOMPARE(ui.park->text(), QStringLiteral("The rotator's own"));
        // findText gives -1 for a label that is not in the list, so the ellipsis must match; the
        // stored form checked below has a hyphen instead.
        ui.range->setCurrentIndex(ui.range->findText(QStringLiteral("0\u2026450")));
        ui.park->setValue(180);
        ui.buttons->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(store.values.value(MemorySettingsStore::id("Kestrava", "Rotator", "Address")),
                 QStringLiteral("shack:4600"));
        QCOMPARE(store.values.value(MemorySettingsStore::id("Kestrava", "Rotator", "Range")), QStringLiteral("0-450"));
        QCOMPARE(store.values.value(MemorySettingsStore::id("Kestrava", "Rotator", "Park")), QStringLiteral("180"));
        QCOMPARE(connection.settings().address(), QStringLiteral("shack:4600"));
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(connection.range().value_or(AzimuthRange{}), (AzimuthRange{0, 450}));
        QVERIFY(connection.statusText().isEmpty());

        // Switched off: the address is emptied, which is "no rotator".
        RotatorDialog again(&store, &connection);
        again.controls().useRotator->setChecked(false);
        again.accept();
        // A null QString equals an empty one, so this holds whether the key is kept empty or
        // removed.
        QCOMPARE(store.values.value(MemorySettingsStore::id("Kestrava", "Rotator", "Address")), QString());
        QVERIFY(!connection.settings().isSetUp());
    }
};

// Widgets need a QApplication, which this main function creates.
QTEST_MAIN(TestRotatorDialog)
#include "tst_rotator_dialog.moc"
