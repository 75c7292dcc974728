// The window directory opening the companion windows for their owners: the locator converter,
// the notebook, the manual viewer and the About dialog, each with its modality, never blocking.
#include "accessories/about_dialog.h"
#include "accessories/manual_viewer.h"
#include "accessories/notebook.h"
#include "converter/locator_converter.h"
#include "program/app_windows.h"
#include "test_context.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace {

// Matches by the class name in the meta-object, so classes derived from it count too. A companion
// that has a parent is still listed as top-level as long as it is a window of its own.
QList<QWidget*> openWindows(const char* className)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits(className) && widget->isVisible())
            found << widget;
    return found;
}

} // namespace

class TstCompanions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensEachCompanion_data();
    void opensEachCompanion();
    void secondOpeningBringsTheOpenOneForward_data();
    void secondOpeningBringsTheOpenOneForward();

private:
    void open(const QString& request);

    std::unique_ptr<TestContext> m_t;
    std::unique_ptr<AppWindows> m_windows;
    // Guarded, so that a test can check that the owner outlived the closing of its companion.
    QPointer<QWidget> m_owner;
};

void TstCompanions::init()
{
    m_t = std::make_unique<TestContext>();
    // Both manuals are needed: selector -1 shows the Quorvel text and selector 0 the Varnhold
    // text.
    m_t->copyData(QStringLiteral("quorvel.txt"));
    m_t->copyData(QStringLiteral("varnhold.txt"));
    m_windows = std::make_unique<AppWindows>(m_t->context);
    // A plain widget stands for the asking window, since the directory takes its owner as a
    // parameter and these tests need nothing else of it.
    m_owner = new QWidget;
    m_owner->resize(600, 400);
    m_owner->show();
}

void TstCompanions::cleanup()
{
    // Deleting the owner also deletes the companions that are its children. Windows already closed
    // but only marked for later deletion are removed by the next line, before the directory and
    // then the context they may use go away.
    delete m_owner.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_windows.reset();
    m_t.reset();
}

// Turns the text of a data row into the call it stands for, so that one test body serves the whole
// table. A new kind of request needs its branch here, otherwise the row fails with the request as
// its message.
void TstCompanions::open(const QString& request)
{
    if (request == QLatin1String("converter"))
        m_windows->openConverter(m_owner);
    else if (request == QLatin1String("notebook modal"))
        m_windows->openNotebook(m_owner, Modality::Modal);
    else if (request == QLatin1String("notebook modeless"))
        m_windows->openNotebook(m_owner, Modality::Modeless);
    else if (request == QLatin1String("manual -1"))
        m_windows->openManual(m_owner, -1);
    else if (request == QLatin1String("manual 0"))
        m_windows->openManual(m_owner, 0);
    else if (request == QLatin1String("about modal"))
        m_windows->openAbout(m_owner, Modality::Modal);
    else if (request == QLatin1String("about modeless"))
        m_windows->openAbout(m_owner, Modality::Modeless);
    else
        QFAIL(qPrintable(request));
}

void TstCompanions::opensEachCompanion_data()
{
    // The class name is a byte array because the lookup by class takes a plain C string, and the
    // modality is an int so that the Qt value can be a column without registering a type.
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<int>("modality");
    QTest::addColumn<QString>("title");
    QTest::newRow("converter") << "converter" << QByteArray("LocatorConverter") << int(Qt::ApplicationModal)
                               << "Locator Converter";
    QTest::newRow("notebook from the map")
        << "notebook modal" << QByteArray("Notebook") << int(Qt::ApplicationModal) << "Note-IT: Your Notes";
    QTest::newRow("notebook from the prefix finder")
        << "notebook modeless" << QByteArray("Notebook") << int(Qt::NonModal) << "Note-IT: Your Notes";
    QTest::newRow("prefix finder manual")
        << "manual -1" << QByteArray("ManualViewer") << int(Qt::ApplicationModal) << "Help: Manual Quorvel";
    QTest::newRow("map manual") << "manual 0" << QByteArray("ManualViewer") << int(Qt::ApplicationModal)
                                << "Help: Manual Varnhold";
    QTest::newRow("About from the prefix finder")
        << "about modal" << QByteArray("AboutDialog") << int(Qt::ApplicationModal) << "About Kestrava";
    QTest::newRow("About from the map") << "about modeless" << QByteArray("AboutDialog") << int(Qt::NonModal)
                                        << "About Kestrava";
}

void TstCompanions::opensEachCompanion()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, className);
    QFETCH(int, modality);
    QFETCH(QString, title);

    open(request); // returns at once: no event loop of its own
    // Looked up straight after the call without running the event loop, so the window must already
    // be visible when the opening call returns.
    const QList<QWidget*> opened = openWindows(className.constData());
    QCOMPARE(opened.size(), 1);
    QPointer<QWidget> window = opened.first();
    QCOMPARE(window->parentWidget(), m_owner.data());
    QCOMPARE(int(window->windowModality()), modality);
    QCOMPARE(window->windowTitle(), title);
    if (auto* help = qobject_cast<ManualViewer*>(window.data())) {
        // The request's ending decides the expected selector: "manual -1" gives -1, "manual 0"
        // gives 0. The shared value must hold it after the opening.
        QCOMPARE(m_t->context.values.ManualSelector, std::int16_t(request.endsWith(QLatin1String("-1")) ? -1 : 0));
        // The title tells which text to expect: "Help: Manual Quorvel" must show a text that
        // starts with QUORVEL, any other title one that starts with VARNHOLD.
        QVERIFY(help->controls().manualText->toPlainText().startsWith(
            title.endsWith(QLatin1String("Quorvel")) ? QLatin1String("QUORVEL") : QLatin1String("VARNHOLD")));
    }

    // Closed, it is gone; the owner stays.
    QVERIFY(window->close());
    // Closing only schedules the deletion. No event loop runs here, so the scheduled deletions are
    // carried out by hand before the guarded pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QVERIFY(m_owner);
    // Opening and closing a companion must not have asked or told the user anything.
    QVERIFY(m_t->prompts.shown.isEmpty());
}

void TstCompanions::secondOpeningBringsTheOpenOneForward_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QByteArray>("className");
    // The two requests differ in modality on purpose: an open modeless notebook is brought forward
    // even when a modal one is asked for, and no second one appears.
    QTest::newRow("notebook from the prefix finder, then from the map") << "notebook modeless"
                                                                        << "notebook modal" << QByteArray("Notebook");
    QTest::newRow("notebook twice") << "notebook modeless"
                                    << "notebook modeless" << QByteArray("Notebook");
    QTest::newRow("About from the map twice") << "about modeless"
                                              << "about modeless" << QByteArray("AboutDialog");
}

void TstCompanions::secondOpeningBringsTheOpenOneForward()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QByteArray, className);

    open(first);
    QCOMPARE(openWindows(className.constData()).size(), 1);
    QPointer<QWidget> window = openWindows(className.constData()).first();
    // Text that is not yet in any file marks this very notebook; a fresh one, or one that reloaded
    // its notes, would not show it.
    if (auto* notebook = qobject_cast<Notebook*>(window.data()))
        notebook->controls().notes->setPlainText(QStringLiteral("QSO with DL1ABC\n"));
    // Minimised first, so that bringing it forward leaves something to check: the second opening
    // has to restore it.
    window->showMinimized();

    open(second);
    QCOMPARE(openWindows(className.constData()).size(), 1);
    // One window of the class is not proof enough, as the old one could have been replaced; the
    // pointer must be the same.
    QCOMPARE(openWindows(className.constData()).first(), window.data());
    QVERIFY(!window->isMinimized());
    if (auto* notebook = qobject_cast<Notebook*>(window.data()))
        QCOMPARE(notebook->controls().notes->toPlainText(), QStringLiteral("QSO with DL1ABC\n"));

    // Once it is closed, asking again opens a new one.
    window->close();
    // The old window has to be really gone before the next request, or that request could still
    // find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    open(second);
    QCOMPARE(openWindows(className.constData()).size(), 1);
    // Closing the first notebook saved its text, and the line end typed as \n is stored as \r\n.
    // The second notebook, just opened, must leave the file as it is.
    if (className == "Notebook")
        QCOMPARE(m_t->read(QStringLiteral("noteit.txt")), QByteArray("QSO with DL1ABC\r\n"));
}

QTEST_MAIN(TstCompanions)
#include "tst_companions.moc"
