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

    std::unique_ptr<TestContext> m_t;
    std::unique_ptr<AppWindows> m_windows;
    QPointer<PrefixFinderWindow> m_finder;

private slots:
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyFixture(QStringLiteral("prefix/country.txt"), QStringLiteral("country.txt"));
        m_windows = std::make_unique<AppWindows>(m_t->context);
        m_t->context.windows = m_windows.get();
        m_windows->openFinder();
        m_finder = m_windows->finder();
        QVERIFY(m_finder);
    }
    void cleanup()
    {
        if (m_finder) {
            m_finder->setAttribute(Qt::WA_DeleteOnClose, false);
            delete m_finder.data();
        }
        m_windows.reset();
        m_t.reset();
    }

    void opensModalOverItsOwnerAndHandsBack()
    {
        int closed = 0;
        m_windows->openAddPrefix(m_finder, [&closed] { ++closed; });
        QPointer<AddPrefixDialog> dialog = m_finder->findChild<AddPrefixDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog->parentWidget(), m_finder.data());
        QVERIFY((dialog->geometry().center() - m_finder->geometry().center()).manhattanLength() <= 2);
        dialog->controls().exitButton->click();
        QCOMPARE(closed, 1);
        QTRY_VERIFY(!dialog);
    }

    // The button of the finder opens it; after Exit the focus is back in the prefix box.
    void finderButtonOpensIt()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_finder.data()));
        m_finder->controls().addEditDxccButton->setFocus();
        m_finder->controls().addEditDxccButton->click();
        QPointer<AddPrefixDialog> dialog = m_finder->findChild<AddPrefixDialog*>();
        QVERIFY(dialog);
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        dialog->controls().exitButton->click();
        QTRY_VERIFY(!dialog);
        // The focus the finder gives back when it is active again.
        QCOMPARE(m_finder->focusWidget(), m_finder->controls().prefixBox);
    }

    // A dialog that goes with its owner was not closed by the user: nothing is handed back.
    void noHandBackWhenTheOwnerGoes()
    {
        int closed = 0;
        m_windows->openAddPrefix(m_finder, [&closed] { ++closed; });
        m_finder->setAttribute(Qt::WA_DeleteOnClose, false);
        delete m_finder.data();
        QCOMPARE(closed, 0);
    }
};

QTEST_MAIN(TestAddPrefixOpener)
#include "tst_add_prefix_opener.moc"
