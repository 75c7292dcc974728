// The signals that end the program from outside, raised for real in this process: every window
// closes as when the user closes it, so what is typed in Note-It is in noteit.txt afterwards, and
// a window whose save fails stays open.
#include "program/app_windows.h"
#include "program/closing_signals.h"
#include "test_context.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <csignal>

namespace {
// Only top-level widgets that are visible at this moment count, so a null result means the window
// was hidden, deleted or never opened. The tests use that as their sign that a window has closed.
QWidget* visibleWindow(const char* objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(objectName) && widget->isVisible())
            return widget;
    return nullptr;
}
} // namespace

class TestClosingSignals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Done once for the process and before any test raises a signal: the default action of
        // SIGTERM, SIGHUP and SIGINT would end the test program itself.
        closingsignals::catchSignals();
        closingsignals::watch();
    }

    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyData(QStringLiteral("country.txt"));
        m_windows = std::make_unique<AppWindows>(m_t->context);
        m_t->context.windows = m_windows.get();
    }
    void cleanup()
    {
        // Guarded pointers, because deleting one window may take others in the list with it; such
        // an entry turns null and its delete does nothing. Windows with a parent are left out, as
        // the parent deletes them.
        QList<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                open << w;
        for (const auto& w : open)
            delete w.data();
        // The directory was built on the context, so it goes first, and only after the windows are
        // gone.
        m_windows.reset();
        m_t.reset();
    }

    void typedNotesAreSaved_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void typedNotesAreSaved()
    {
        QFETCH(int, signal);
        m_windows->openFinder();
        QWidget* finder = visibleWindow("Form1");
        QVERIFY(finder);
        m_windows->openNotebook(finder, Modality::Modeless);
        QWidget* notebook = visibleWindow("NoteIt");
        QVERIFY(notebook);
        QTest::keyClicks(notebook->findChild<QPlainTextEdit*>("Text1"), QStringLiteral("sked 14.074 FT8"));
        QCOMPARE(::raise(signal), 0);
        // The raise returns before the windows are known to be closed; the waiting macro runs the
        // event loop until both are gone.
        QTRY_VERIFY(!visibleWindow("NoteIt") && !visibleWindow("Form1"));
        QCOMPARE(m_t->read(QStringLiteral("noteit.txt")), QByteArray("sked 14.074 FT8"));
    }

    void aFailedSaveKeepsNoteItOpen()
    {
        // A folder that already has the file's name makes writing the notes fail.
        QVERIFY(QDir(m_t->dir.path()).mkdir(QStringLiteral("noteit.txt")));
        m_windows->openFinder();
        m_windows->openNotebook(visibleWindow("Form1"), Modality::Modeless);
        QWidget* notebook = visibleWindow("NoteIt");
        QVERIFY(notebook);
        QTest::keyClicks(notebook->findChild<QPlainTextEdit*>("Text1"), QStringLiteral("not lost"));
        QCOMPARE(::raise(SIGTERM), 0);
        QTRY_COMPARE(m_t->prompts.shown.size(), 1);
        QVERIFY(m_t->prompts.shown.first().text.startsWith(QStringLiteral("Notes not saved: noteit.txt")));
        QVERIFY(visibleWindow("NoteIt"));
        // Staying open is not enough: the typed text must still be in the box.
        QCOMPARE(notebook->findChild<QPlainTextEdit*>("Text1")->toPlainText(), QStringLiteral("not lost"));
    }

private:
    std::unique_ptr<TestContext> m_t;
    std::unique_ptr<AppWindows> m_windows;
};

QTEST_MAIN(TestClosingSignals)
#include "tst_closing_signals.moc"
