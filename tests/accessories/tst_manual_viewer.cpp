/*
 * Builds ManualViewer windows over a temporary program folder and checks their look, title and
 * text. The shared context ties the parts together: init() points it at an empty folder and at the
 * recording prompts, a test writes its manual files and may change the selector, and only then is
 * a viewer constructed from that context. Selector -1 stands for quorvel.txt and 0, the value
 * init() sets, for varnhold.txt. The recorded prompts show that neither a missing nor an overlong
 * manual raises a message.
 */
#include "accessories/accessories_logic.h"
#include "accessories/manual_viewer.h"
#include "app/app_context.h"
#include "common/prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

class TstManualViewer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void window();
    void manualBySelector_data();
    void manualBySelector();
    void readOnlyButSelectable();
    void longManualShowsItsStart();

private:
    void writeFile(const QString& name, const QByteArray& bytes);

    // Replaced by init(); dropping the old object removes its folder from disk, so no manual file
    // leaks from one data row into the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingPrompts m_prompts;
    AppContext m_context;
};

// Qt Test calls this before every test function and every data row. The context object itself is
// reused, so whatever a test changes in it has to be reset here, as the selector is.
void TstManualViewer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompts.shown.clear();
    m_context.folder = ProgramFolder(m_dir->path());
    m_context.prompts = &m_prompts;
    m_context.values.ManualSelector = 0;
}

void TstManualViewer::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(m_dir->filePath(name));
    // A failing QVERIFY leaves only this helper; the calling test runs on without the file. The
    // QFile destructor closes the file, so its bytes are written before a viewer is built.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TstManualViewer::window()
{
    ManualViewer help(m_context);
    QCOMPARE(help.controls().banner->text(), QStringLiteral("HELP"));
    QCOMPARE(help.controls().banner->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(help.controls().banner->font().bold());
    QVERIFY(help.controls().banner->font().underline());
    QCOMPARE(help.controls().banner->font().pointSize(), 12);
    QCOMPARE(help.controls().manualText->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(help.controls().manualText->font().pointSize(), 9);
    QCOMPARE(help.controls().manualText->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(help.controls().manualText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!(help.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(help.windowFlags() & Qt::WindowMaximizeButtonHint));
    // 72 columns of the manual font fit beside the scroll bar.
    const int columns = QFontMetrics(help.controls().manualText->font()).horizontalAdvance(QString(72, u'M'));
    // The window has not been shown, so this is the width its constructor gave it. 72 is also the
    // line length tst_manuals.cpp allows in the manual files; raising one means raising the other.
    QVERIFY2(columns + help.controls().manualText->verticalScrollBar()->sizeHint().width() + 16 <=
                 help.controls().manualText->width(),
             qPrintable(QString::number(columns)));
}

void TstManualViewer::manualBySelector_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("fileName"); // empty: no manual files at all
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("from the prefix finder") << -1 << "quorvel.txt"
                                            << "Help: Manual Quorvel"
                                            << "Quorvel manual\nline two\n";
    QTest::newRow("from the map window") << 0 << "varnhold.txt"
                                         << "Help: Manual Varnhold"
                                         << "Varnhold manual\nline two\n";
    // The file on disk is QUORVEL.TXT, so on a case-sensitive file system an exact name lookup
    // would find nothing and the text would stay empty.
    QTest::newRow("file name in another case") << -1 << "QUORVEL.TXT"
                                               << "Help: Manual Quorvel"
                                               << "Quorvel manual\nline two\n";
    // Without a file the title still follows the selector and the box stays empty.
    QTest::newRow("prefix finder manual missing") << -1 << ""
                                                  << "Help: Manual Quorvel"
                                                  << "";
    QTest::newRow("map manual missing") << 0 << ""
                                        << "Help: Manual Varnhold"
                                        << "";
}

void TstManualViewer::manualBySelector()
{
    QFETCH(int, selector);
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QFETCH(QString, text);
    if (!fileName.isEmpty()) {
        // Both manuals are there; the viewer must pick the right one. The last line has no line end.
        const QByteArray other = fileName.compare(QLatin1String("varnhold.txt"), Qt::CaseInsensitive) == 0
                                     ? QByteArray("Quorvel manual\r\nline two")
                                     : QByteArray("Varnhold manual\r\nline two");
        // From "Quorvel manual\nline two\n" comes "Quorvel manual\r\nline two": LF turns into CR
        // LF and chopped(2) takes off the last pair. The expected text still ends in a line feed,
        // so the viewer has to end the last line itself.
        writeFile(fileName, text.toUtf8().replace("\n", "\r\n").chopped(2));
        writeFile(fileName.compare(QLatin1String("varnhold.txt"), Qt::CaseInsensitive) == 0 ? "quorvel.txt"
                                                                                            : "varnhold.txt",
                  other);
    }
    m_context.values.ManualSelector = static_cast<std::int16_t>(selector);
    ManualViewer help(m_context);
    help.show();
    QCOMPARE(help.windowTitle(), title);
    QCOMPARE(help.controls().manualText->toPlainText(), text);
    QVERIFY(m_prompts.shown.isEmpty());
}

// A manual larger than the viewer shows: its start, and a last line that says the rest is left out.
void TstManualViewer::longManualShowsItsStart()
{
    QByteArray bytes;
    // Stops at the first size above the limit, which is passed by at most one 47-byte line.
    while (bytes.size() <= accessories::MaxTextBytes)
        bytes += "Calculate gives the distance and the azimuth.\r\n";
    writeFile(QStringLiteral("varnhold.txt"), bytes);
    ManualViewer help(m_context);
    help.show();
    const QString shown = help.controls().manualText->toPlainText();
    QVERIFY(shown.startsWith(QStringLiteral("Calculate gives the distance and the azimuth.\n")));
    // The notice follows a complete line: a cut in the middle of one would not leave "azimuth."
    // and a line feed before it.
    QVERIFY(shown.endsWith(QStringLiteral("azimuth.\n") + QString::fromLatin1(accessories::ManualCutText) + u'\n'));
    QVERIFY(shown.size() <= accessories::MaxTextBytes + 100);
    QVERIFY(m_prompts.shown.isEmpty());
}

void TstManualViewer::readOnlyButSelectable()
{
    writeFile(QStringLiteral("varnhold.txt"), "Calculate\r\n");
    ManualViewer help(m_context);
    help.show();
    QVERIFY(help.controls().manualText->isReadOnly());
    help.controls().manualText->setFocus();
    QTest::keyClicks(help.controls().manualText, QStringLiteral("typed"));
    QTest::keyClick(help.controls().manualText, Qt::Key_Delete);
    QTest::keyClick(help.controls().manualText, Qt::Key_Backspace);
    QCOMPARE(help.controls().manualText->toPlainText(), QStringLiteral("Calculate\n"));

    // An old clipboard text could otherwise pass for the copied one.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(help.controls().manualText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(help.controls().manualText, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Calculate\n"));
}

QTEST_MAIN(TstManualViewer)
#include "tst_manual_viewer.moc"
