/*
 * Runs Note-It windows over a temporary folder and compares noteit.txt, byte for byte, with what
 * was loaded and typed. init() gives the shared context a new folder and an emptied prompt
 * recorder before each test or data row. A typical test opens the window, sets or types text,
 * closes it and reads the file back. Saving is tried by closing, by deletion and by a pause in
 * typing, and the failing and oversized cases also check the single message recorded.
 */
#include "accessories/accessories_logic.h"
#include "accessories/notebook.h"
#include "app/app_context.h"
#include "common/prompts.h"
#include "program_run.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class TstNotebook : public QObject {
    Q_OBJECT
private slots:
    void init();
    void window();
    void loadAndSave_data();
    void loadAndSave();
    void closingWays_data();
    void closingWays();
    void savedOnlyOnce();
    void failedSaveKeepsTheWindowOpen_data();
    void failedSaveKeepsTheWindowOpen();
    void savedWhenTypingPauses();
    void tooLargeOpensReadOnly();

private:
    QString notesPath() const { return m_dir->filePath(QStringLiteral("noteit.txt")); }
    void writeNotes(const QByteArray& bytes);
    QByteArray readNotes() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingPrompts m_prompts;
    AppContext m_context;
};

void TstNotebook::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompts.shown.clear();
    m_context.folder = ProgramFolder(m_dir->path());
    m_context.prompts = &m_prompts;
}

void TstNotebook::writeNotes(const QByteArray& bytes)
{
    QFile file(notesPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The text <missing> keeps an absent file apart from an empty one, which savedWhenTypingPauses()
// depends on.
QByteArray TstNotebook::readNotes() const
{
    QFile file(notesPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TstNotebook::window()
{
    Notebook notebook(m_context);
    QCOMPARE(notebook.windowTitle(), QStringLiteral("Note-IT: Your Notes"));
    QCOMPARE(notebook.controls().banner->text(), QStringLiteral("Note-It"));
    QCOMPARE(notebook.controls().banner->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QVERIFY(notebook.controls().banner->font().bold());
    QVERIFY(notebook.controls().banner->font().underline());
    QCOMPARE(notebook.controls().banner->font().pointSize(), 12);
    QCOMPARE(notebook.controls().banner->palette().color(QPalette::Window), QColor(255, 255, 0));
    QCOMPARE(notebook.palette().color(QPalette::Window).green() > notebook.palette().color(QPalette::Window).red(),
             true);
    QVERIFY(!notebook.controls().notes->isReadOnly());
    QCOMPARE(notebook.controls().notes->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(notebook.controls().notes->palette().color(QPalette::Text), QColor(Qt::black));
    QVERIFY(!(notebook.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(notebook.windowFlags() & Qt::WindowMaximizeButtonHint));
    // The box fills the window below the banner.
    QVERIFY(notebook.controls().notes->geometry().top() >= notebook.controls().banner->geometry().bottom());
    // The last pixel row of the window is height() - 1, so at most three rows may stay free below
    // the box.
    QVERIFY(notebook.controls().notes->geometry().bottom() >= notebook.height() - 4);
    QVERIFY(m_prompts.shown.isEmpty());
}

void TstNotebook::loadAndSave_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // replaces the box's text when not null
    QTest::addColumn<QByteArray>("saved");
    // Typed text is stored without adding a line end: the box has none after "bureau", and neither
    // has the file.
    QTest::newRow("first use") << false << QByteArray() << ""
                               << "73 de PA3\nQSL via bureau" << QByteArray("73 de PA3\r\nQSL via bureau");
    // Closing creates the file even when none was there and nothing was typed; it is then empty.
    QTest::newRow("first use closed without typing") << false << QByteArray() << "" << QString() << QByteArray("");
    QTest::newRow("CR LF file stays byte for byte")
        << true << QByteArray("one\r\ntwo\r\nthree\r\n") << "one\ntwo\nthree\n"
        << QString() << QByteArray("one\r\ntwo\r\nthree\r\n");
    // Loading ends the last line in the box, and closing writes it back that way even if nothing
    // was typed, so "one\r\ntwo" grows by two bytes.
    QTest::newRow("last line gains its line end") << true << QByteArray("one\r\ntwo") << "one\ntwo\n"
                                                  << QString() << QByteArray("one\r\ntwo\r\n");
    // The empty literal is not a null QString, so the box is emptied; the QString() in other rows
    // leaves it untouched.
    QTest::newRow("empty text gives an empty file") << true << QByteArray("one\r\n") << "one\n"
                                                    << "" << QByteArray("");
    // Closed untouched, the file stays byte for byte: lone LF and lone CR line ends, a byte order mark.
    QTest::newRow("LF-only lines keep their lines") << true << QByteArray("one\ntwo\n") << "one\ntwo\n"
                                                    << QString() << QByteArray("one\ntwo\n");
    QTest::newRow("lone CR ends a line") << true << QByteArray("one\rtwo\r") << "one\ntwo\n"
                                         << QString() << QByteArray("one\rtwo\r");
    QTest::newRow("byte order mark kept") << true << QByteArray("\xef\xbb\xbfone\r\n") << "one\n"
                                          << QString() << QByteArray("\xef\xbb\xbfone\r\n");
    // One edit rewrites the whole file in CR LF: the two loaded lines change their ends too, not
    // just the new one.
    QTest::newRow("typing in LF notes writes CR LF") << true << QByteArray("one\ntwo\n") << "one\ntwo\n"
                                                     << "one\ntwo\n73\n"
                                                     << QByteArray("one\r\ntwo\r\n73\r\n");
    // Latin-1 has no euro sign, so the whole file changes encoding: FC becomes C3 BC, DF becomes
    // C3 9F and the euro is E2 82 AC. The literals are split before the "e" because it is a hex
    // digit and would be read as part of the escape \xdf.
    QTest::newRow("euro in Latin-1 notes makes them UTF-8")
        << true
        << QByteArray("Gr\xfc\xdf"
                      "e\r\n")
        << QString::fromUtf8("Grüße\n") << QString::fromUtf8("Grüße 5 €\n")
        << QByteArray("Gr\xc3\xbc\xc3\x9f"
                      "e 5 \xe2\x82\xac\r\n");
    QTest::newRow("empty lines kept") << true << QByteArray("\r\n\r\nx\r\n") << "\n\nx\n"
                                      << QString() << QByteArray("\r\n\r\nx\r\n");
    QTest::newRow("Latin-1 notes stay Latin-1") << true
                                                << QByteArray("Gr\xfc\xdf"
                                                              "e\r\n")
                                                << QString::fromUtf8("Grüße\n") << QString()
                                                << QByteArray("Gr\xfc\xdf"
                                                              "e\r\n");
    // Here the two letters are held as C3 BC and C3 9F, and that encoding survives an edit.
    QTest::newRow("UTF-8 notes stay UTF-8") << true
                                            << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                          "e\r\n")
                                            << QString::fromUtf8("Grüße\n") << QString::fromUtf8("Grüße\n73\n")
                                            << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                          "e\r\n73\r\n");
}

void TstNotebook::loadAndSave()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, file);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    if (exists)
        writeNotes(file);

    // With WA_DeleteOnClose, close() only posts the deletion, so the window has to live on the
    // heap, and guard tells when it is gone. No event loop runs here; the posted event is sent by
    // hand before the file is read, so the destructor has had its chance to write as well.
    auto* notebook = new Notebook(m_context);
    notebook->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Notebook> guard(notebook);
    notebook->show();
    QCOMPARE(notebook->controls().notes->toPlainText(), box);
    if (!typed.isNull())
        notebook->controls().notes->setPlainText(typed);
    QVERIFY(notebook->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());

    QVERIFY(QFile::exists(notesPath()));
    QCOMPARE(readNotes(), saved);
    QVERIFY(m_prompts.shown.isEmpty());
}

void TstNotebook::closingWays_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close box") << "close";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("owner window goes away") << "owner";
}

// The file is read while owner is still alive, so the save must have happened in close(), on Esc
// or in the destructor, not when owner takes its children down. The "owner" row deletes the
// notebook directly, without closing it first.
void TstNotebook::closingWays()
{
    QFETCH(QString, how);
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    auto* notebook = new Notebook(m_context, &owner);
    notebook->show();
    notebook->controls().notes->setPlainText(QStringLiteral("CQ DX\n"));
    if (how == QLatin1String("close"))
        notebook->close();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(notebook, Qt::Key_Escape);
    else
        delete notebook;
    QCOMPARE(readNotes(), QByteArray("CQ DX\r\n"));
}

// close() saves "first"; the file is then changed behind the closed window. Leaving the block runs
// the destructor, which would put "first" back if it saved again.
void TstNotebook::savedOnlyOnce()
{
    {
        Notebook notebook(m_context);
        notebook.show();
        notebook.controls().notes->setPlainText(QStringLiteral("first"));
        notebook.close();
        QCOMPARE(readNotes(), QByteArray("first"));
        // Notes written meanwhile by another opening are not overwritten when this closed window goes.
        writeNotes("later\r\n");
    }
    QCOMPARE(readNotes(), QByteArray("later\r\n"));
}

// A save that fails on closing keeps the window open with the reason, and the text in it; once
// the cause is gone, closing saves it.
void TstNotebook::failedSaveKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("message");
    // A folder with the file's name makes opening for writing fail with EISDIR, 21 on Linux.
    QTest::newRow("a folder in its place") << "folder"
                                           << "Notes not saved: noteit.txt could not be written.\nError nr:21 (Is a "
                                              "directory)";
    // Writing past a file-size limit fails with EFBIG, 27 on Linux, so this row covers an error in
    // the write instead of the open.
    QTest::newRow("a file-size limit") << "limit"
                                       << "Notes not saved: noteit.txt could not be written.\nError nr:27 (File too "
                                          "large)";
}

void TstNotebook::failedSaveKeepsTheWindowOpen()
{
    QFETCH(QString, cause);
    QFETCH(QString, message);
    if (cause == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("noteit.txt")));
    QPointer<Notebook> notebook = new Notebook(m_context);
    notebook->setAttribute(Qt::WA_DeleteOnClose);
    notebook->show();
    // 200 + 11 characters, far above the limit of 64 set below.
    const QString typed = QString(200, u'x') + QStringLiteral("\nstill here");
    notebook->controls().notes->setPlainText(typed);
    {
        // The optional confines the limit to the first close(). It ends with the block, so the
        // second close() runs without it.
        std::optional<FileSizeLimit> limit;
        if (cause == "limit") {
            limit.emplace(64);
            QVERIFY(limit->isSet());
        }
        QVERIFY(!notebook->close());
    }
    // Had close() posted a deletion in spite of its refusal, it would take effect here and the
    // next check would see it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!notebook.isNull());
    QVERIFY(notebook->isVisible());
    QCOMPARE(notebook->controls().notes->toPlainText(), typed);
    QCOMPARE(m_prompts.shown.size(), 1);
    QCOMPARE(m_prompts.shown.first().text, message);
    QCOMPARE(m_prompts.shown.first().title, QStringLiteral("Note-It"));

    if (cause == "folder")
        QVERIFY(QDir(m_dir->path()).rmdir(QStringLiteral("noteit.txt")));
    // The same window has to save on a second attempt, so a failed save must not count as done.
    QVERIFY(notebook->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(notebook.isNull());
    QCOMPARE(readNotes(), typed.toUtf8().replace("\n", "\r\n"));
}

// What is typed reaches the file once typing pauses, before the window closes.
void TstNotebook::savedWhenTypingPauses()
{
    Notebook notebook(m_context);
    notebook.show();
    QTest::keyClicks(notebook.controls().notes, QStringLiteral("CQ DX"));
    // The file does not exist right after typing, so the next line can only succeed through a
    // delayed save. The wait of ten delays is an upper bound; polling stops as soon as the bytes
    // match.
    QCOMPARE(readNotes(), QByteArray("<missing>"));
    QTRY_COMPARE_WITH_TIMEOUT(readNotes(), QByteArray("CQ DX"), 10 * Notebook::AutosaveDelayMs);
    // A second burst shows that the delayed save starts again after it has run once.
    QTest::keyClicks(notebook.controls().notes, QStringLiteral(" de DL1ABC"));
    QTRY_COMPARE_WITH_TIMEOUT(readNotes(), QByteArray("CQ DX de DL1ABC"), 10 * Notebook::AutosaveDelayMs);
    QVERIFY(m_prompts.shown.isEmpty());
}

// A notebook larger than Note-It edits shows its start read-only, says so, and is never rewritten.
void TstNotebook::tooLargeOpensReadOnly()
{
    QByteArray bytes;
    while (bytes.size() <= accessories::MaxTextBytes)
        bytes += "73 de DL1ABC, QSL via bureau\r\n";
    writeNotes(bytes);
    {
        Notebook notebook(m_context);
        notebook.show();
        QVERIFY(notebook.controls().notes->isReadOnly());
        QVERIFY(notebook.controls().notes->toPlainText().startsWith(QStringLiteral("73 de DL1ABC, QSL via bureau\n")));
        QVERIFY(notebook.controls().notes->toPlainText().size() <= accessories::MaxTextBytes);
        // The explanation comes as one prompt, whereas the manual viewer puts it in its text and
        // raises none.
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown.first().text, QString::fromLatin1(accessories::NotebookTooLargeText));
        QCOMPARE(m_prompts.shown.first().title, QStringLiteral("Note-It"));
        notebook.close();
    }
    // Read after the block, so both the close and the destructor have run without changing the
    // file; saving the shown start would have cut the rest off.
    QCOMPARE(readNotes(), bytes);
}

QTEST_MAIN(TstNotebook)
#include "tst_notebook.moc"
