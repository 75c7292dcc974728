// The map selector MapSelector, driven as a user would: the list of the Maps folder, the preview, OK,
// double-click, Cancel and the download button.
#include "app/app_context.h"
#include "common/shell.h"
#include "map/map_selector.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Drives a MapSelector through mouse clicks and a key press against a temporary Maps folder of
// small single-colour pictures, so that one pixel of the preview tells which picture is shown. Qt
// Test runs init before and cleanup after every test and every data row, so each starts with a new
// folder, a new context and a dialog already on screen. The chosen map is read back from the
// context's CurrentMap, and pages the dialog asks to open are read from the recording shell. Tests
// that need a certain entry click it through select, which also checks that the click landed.
class TestMapSelector : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowLooksAsDesigned();
    void listsTheMapPictures();
    void opensOnTheCurrentMap();
    void previewIsStretchedToItsBox();
    void unreadablePictureKeepsThePreview();
    void okWithNothingSelectedDoesNothing();
    void okOrDoubleClickChoosesTheMap_data();
    void okOrDoubleClickChoosesTheMap();
    void cancelKeepsTheMap();
    void downloadOpensTheProgramPage();

private:
    QString maps() const { return m_dir->filePath(QStringLiteral("Maps")); }
    void writePicture(const QString& name, QColor colour, QSize size = {40, 20});
    void select(const QString& name);

    // Members are destroyed in reverse order, so the dialog goes before the context it writes to,
    // and the context before the shell it points to.
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingShell m_shell;
    AppContext m_context;
    std::unique_ptr<MapSelector> m_dialog;
};

void TestMapSelector::writePicture(const QString& name, QColor colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The text after the last dot decides, whatever its case: "Alps.JPG" gives "jpg" and is
    // written as JPEG, while "photo.jpeg" and "other.png" get BMP bytes.
    const QString format = name.section(u'.', -1).toLower() == QLatin1String("jpg") ? "JPG" : "BMP";
    // GIF cannot be written by Qt; a BMP under a .gif name loads all the same (the reader looks at the bytes).
    QVERIFY(image.save(maps() + u'/' + name, format.toLatin1().constData()));
}

void TestMapSelector::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Maps")));
    // A new recorder forgets the pages opened by an earlier test. The new context below has to be
    // given its folder and shell again.
    m_shell = RecordingShell();
    m_context = AppContext();
    m_context.folder = ProgramFolder(m_dir->path());
    m_context.shell = &m_shell;
    // This path lies outside the Maps folder, so no entry matches it, and a test can tell whether
    // CurrentMap was written.
    m_context.values.CurrentMap = QStringLiteral("/somewhere/old.gif");
    // The three readable pictures that belong in the list have a colour each; yellow marks the two
    // that must stay out of it.
    writePicture(QStringLiteral("europe.gif"), Qt::red, {90, 48});
    writePicture(QStringLiteral("Alps.JPG"), Qt::blue);
    writePicture(QStringLiteral("world.bmp"), Qt::green);
    writePicture(QStringLiteral("other.png"), Qt::yellow);
    writePicture(QStringLiteral("photo.jpeg"), Qt::yellow);
    QFile broken(maps() + QStringLiteral("/broken.gif"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    QFile ini(maps() + QStringLiteral("/europe.ini"));
    // Opening for writing is enough to create the file; it stays empty.
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The dialog comes last because the tests never ask it to read the folder again: pictures and
    // context must be in place by now.
    m_dialog = std::make_unique<MapSelector>(m_context);
    m_dialog->show();
}

// Only the dialog has to go here, while its context and folder still exist; init replaces those.
void TestMapSelector::cleanup() { m_dialog.reset(); }

void TestMapSelector::select(const QString& name)
{
    const auto found = m_dialog->ui().mapList->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // A click on the entry, as the user makes it.
    const QRect place = m_dialog->ui().mapList->visualItemRect(found.first());
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget itself.
    QTest::mouseClick(m_dialog->ui().mapList->viewport(), Qt::LeftButton, {}, place.center());
    QCOMPARE(m_dialog->ui().mapList->currentItem(), found.first());
}

void TestMapSelector::windowLooksAsDesigned()
{
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Map Selector"));
    const Qt::WindowFlags flags = m_dialog->windowFlags();
    // The mask strips the hint bits and leaves the window type alone.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    QCOMPARE(m_dialog->ui().frame->title(), QStringLiteral("Select Map"));
    QCOMPARE(m_dialog->ui().previewCaption->text(), QStringLiteral("Preview map"));
    QVERIFY(m_dialog->ui().previewCaption->font().underline());
    QCOMPARE(m_dialog->ui().okButton->text(), QStringLiteral("OK"));
    QCOMPARE(m_dialog->ui().cancelButton->text(), QStringLiteral("Cancel"));
    QCOMPARE(m_dialog->ui().downloadButton->text(), QStringLiteral("Download Maps..."));
    // Every control lies inside the window.
    for (QWidget* control : m_dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(m_dialog->rect().contains(control->geometry()), qPrintable(control->objectName()));
}

void TestMapSelector::listsTheMapPictures()
{
    QStringList listed;
    for (int i = 0; i < m_dialog->ui().mapList->count(); ++i)
        listed << m_dialog->ui().mapList->item(i)->text();
    // .png, .jpeg and the calibration file are not listed; extensions match whatever their case.
    QCOMPARE(listed, QStringList({"Alps.JPG", "broken.gif", "europe.gif", "world.bmp"}));
    // The current map is not among them: the first entry is selected and previewed.
    QCOMPARE(m_dialog->ui().mapList->currentRow(), 0);
    QVERIFY(m_dialog->ui().mapList->currentItem()->isSelected());
    const QColor shown = m_dialog->ui().preview->pixmap().toImage().pixelColor(10, 10);
    // Row 0 is the blue Alps.JPG. JPEG is lossy, so the colour is tested by thresholds and not for
    // equality.
    QVERIFY2(shown.blue() > 200 && shown.red() < 50, qPrintable(shown.name()));
}

// Opened on the current map, the selector shows it selected and previewed: Enter takes it at once.
void TestMapSelector::opensOnTheCurrentMap()
{
    // The case differs from the file's name on purpose: the entry must still be found, and
    // accepting it stores the folder's own spelling, "world.bmp".
    m_context.values.CurrentMap = maps() + QStringLiteral("/WORLD.BMP");
    // The dialog from init opened with the old path, so a new one is built to start from this one.
    m_dialog = std::make_unique<MapSelector>(m_context);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QCOMPARE(m_dialog->ui().mapList->currentItem()->text(), QStringLiteral("world.bmp"));
    QCOMPARE(m_dialog->ui().preview->pixmap().toImage().pixelColor(5, 5), QColor(Qt::green));
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_context.values.CurrentMap, maps() + QStringLiteral("/world.bmp"));
}

void TestMapSelector::previewIsStretchedToItsBox()
{
    select(QStringLiteral("europe.gif"));
    const QImage preview = m_dialog->ui().preview->pixmap().toImage();
    // The 90 x 48 picture must fill the label's contents exactly, whatever the proportions of the
    // two.
    QCOMPARE(preview.size(), m_dialog->ui().preview->contentsRect().size());
    QCOMPARE(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::red));
    select(QStringLiteral("Alps.JPG"));
    const QColor centre = m_dialog->ui().preview->pixmap().toImage().pixelColor(10, 10);
    QVERIFY2(centre.blue() > 200 && centre.red() < 50, qPrintable(centre.name()));
}

void TestMapSelector::unreadablePictureKeepsThePreview()
{
    // Green is put in the preview first, so that a leftover green differs from the blue shown on
    // opening.
    select(QStringLiteral("world.bmp"));
    select(QStringLiteral("broken.gif"));
    QCOMPARE(m_dialog->ui().preview->pixmap().toImage().pixelColor(5, 5), QColor(Qt::green));
}

void TestMapSelector::okWithNothingSelectedDoesNothing()
{
    // Clearing the selection leaves the current item in place, so OK has to go by what is
    // selected, not by what is current.
    m_dialog->ui().mapList->clearSelection();
    QTest::mouseClick(m_dialog->ui().okButton, Qt::LeftButton);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_context.values.CurrentMap, QStringLiteral("/somewhere/old.gif"));
}

// Each row runs the test once with its own init, so the double-click also starts from
// "/somewhere/old.gif".
void TestMapSelector::okOrDoubleClickChoosesTheMap_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("OK") << false;
    QTest::newRow("double-click") << true;
}

void TestMapSelector::okOrDoubleClickChoosesTheMap()
{
    QFETCH(bool, doubleClick);
    select(QStringLiteral("europe.gif"));
    if (doubleClick) {
        // select has made europe.gif the current item, so the double-click lands on the same
        // entry.
        const QRect place = m_dialog->ui().mapList->visualItemRect(m_dialog->ui().mapList->currentItem());
        QTest::mouseDClick(m_dialog->ui().mapList->viewport(), Qt::LeftButton, {}, place.center());
    } else {
        QTest::mouseClick(m_dialog->ui().okButton, Qt::LeftButton);
    }
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_context.values.CurrentMap, maps() + QStringLiteral("/europe.gif"));
}

void TestMapSelector::cancelKeepsTheMap()
{
    // Another entry is selected first, to show that selecting alone does not write CurrentMap.
    select(QStringLiteral("europe.gif"));
    QTest::mouseClick(m_dialog->ui().cancelButton, Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(m_context.values.CurrentMap, QStringLiteral("/somewhere/old.gif"));
}

void TestMapSelector::downloadOpensTheProgramPage()
{
    QTest::mouseClick(m_dialog->ui().downloadButton, Qt::LeftButton);
    // The whole list is compared, so exactly one page may be opened by the click.
    QCOMPARE(m_shell.opened, QList<QUrl>({QUrl(m_context.info.programPage())}));
    QVERIFY(m_dialog->isVisible());
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
QTEST_MAIN(TestMapSelector)
#include "tst_map_selector.moc"
