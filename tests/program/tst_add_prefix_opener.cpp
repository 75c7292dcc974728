// The add-prefix dialog as the program opens it from the prefix finder: modal, over the finder
// that asked, centred on it, deleted when closed, and handing back to the finder.
#include "app/app_context.h"
#include "prefix/add_prefix_dialog.h"
#include "prefix/prefix_finder_window.h"
#include "program/app_windows.h"
#include "test_context.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TestAddPrefixOpener : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> t;
    std::unique_ptr<AppWindows> windows;
    QPointer<PrefixFinderWindow> finder;

private slots:
    void init()
    {
        t = std::make_unique<TestContext>();
        t->copyFixture(QStringLiteral("prefix/country.txt"), QStringLiteral("country.txt"));
        windows = std::make_unique<AppWindows>(t->context);
        t->context.windows = windows.get();
        windows->openFinder();
        finder = windows->finder();
        QVERIFY(finder);
    }
    void cleanup()
    {
        if (finder) {
            finder->setAttribute(Qt::WA_DeleteOnClose, false);
            delete finder.data();
        }
        windows.reset();
        t.reset();
    }

    void opensModalOverItsOwnerAndHandsBack()
    {
        int closed = 0;
        windows->openAddPrefix(finder, [&closed] { ++closed; });
        QPointer<AddPrefixDialog> dialog = finder->findChild<AddPrefixDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog->parentWidget(), finder.data());
        QVERIFY((dialog->geometry().center() - finder->geometry().center()).manhattanLength() <= 2);
        dialog->controls().exitButton->click();
        QCOMPARE(closed, 1);
        QTRY_VERIFY(!dialog);
    }

    // The button of the finder opens it; after Exit the focus is back in the prefix box.
    void finderButtonOpensIt()
    {
        QVERIFY(QTest::qWaitForWindowActive(finder.data()));
        finder->controls().addEditDxccButton->setFocus();
        finder->controls().addEditDxccButton->click();
        QPointer<AddPrefixDialog> dialog = finder->findChild<AddPrefixDialog*>();
        QVERIFY(dialog);
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        dialog->controls().exitButton->click();
        QTRY_VERIFY(!dialog);
        // The focus the finder gives back when it is active again.
        QCOMPARE(finder->focusWidget(), finder->controls().prefixBox);
    }

    // A dialog that goes with its owner was not closed by the user: nothing is handed back.
    void noHandBackWhenTheOwnerGoes()
    {
        int closed = 0;
        windows->openAddPrefix(finder, [&closed] { ++closed; });
        finder->setAttribute(Qt::WA_DeleteOnClose, false);
        delete finder.data();
        QCOMPARE(closed, 0);
    }
};

QTEST_MAIN(TestAddPrefixOpener)
#include "tst_add_prefix_opener.moc"
