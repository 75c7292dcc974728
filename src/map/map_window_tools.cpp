// The map window's user maps, clipboard, screenshots and pop-up menu: the World and User options'
// user map side, the map selector's hand-back, Reset Map, Copy results, Copy map, Save map and the
// entries of the right-button menu.
#include "map/map_window.h"

#include "app/app_context.h"
#include "app/launch_services.h"
#include "common/clipboard_handoff.h"
#include "common/program_folder.h"
#include "common/prompts.h"
#include "map/map_files.h"
#include "map/map_surface.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>

namespace {

const QColor PointerCircleColour(15, 0, 0);

// Loads a map picture; only a plain file is read, so a stored path that names a pipe or a device (a
// hand-edited settings file) cannot hang the window. false when there is no picture.
bool loadMapPicture(const QString& path, QImage& picture)
{
    return QFileInfo(path).isFile() && picture.load(path) && !picture.isNull();
}

} // namespace

void Form4::Option2_Click()
{
    Command5->setEnabled(true);
    UserMaps();
    if (Combo1->currentText().size() >= 4)
        Command8_Click();
}

void Form4::showEmptyMap()
{
    // No picture: the surface keeps its size and shows its bare background; the frame still applies,
    // so the read-out follows the pointer over it.
    QImage empty(Picture1->contentsRect().size(), QImage::Format_RGB32);
    empty.fill(palette().color(QPalette::Window));
    Picture1->setPicture(empty);
}

void Form4::UserMaps()
{
    const QString& map = m_context.values.CurrentMap;
    QImage picture;
    if (!map.isEmpty() && loadMapPicture(map, picture))
        Picture1->setPicture(picture);
    else if (map.isEmpty() || Picture1->image().isNull())
        showEmptyMap(); // a picture that cannot be loaded leaves the previous one in place, if there is one

    // A missing calibration file reads as empty fields, which give the world frame.
    const MapCalibration calibration = mapfiles::ReadCalibration(map).calibration;
    if (calibration.usesWorldFrame()) {
        MapScaleHeight = 180;
        MapScaleWidth = 360;
        MapScaleTop = 90;
        MapScaleLeft = 180;
    } else {
        MapScaleHeight = float(calibration.Height);
        MapScaleWidth = float(calibration.Width);
        MapScaleTop = float(calibration.Top);
        MapScaleLeft = float(calibration.Left);
    }
    MarkerRadius = MapScaleWidth / 400;
    Picture1->setScale(MapScaleLeft, MapScaleTop, MapScaleWidth, MapScaleHeight);
    applyWindowSizeRule(true);
    if (!calibration.Description.isEmpty())
        setWindowTitle(TitlePrefix + QStringLiteral(" Map: ") + calibration.Description);
}

void Form4::Command5_Click()
{
    m_context.values.PreviousMap = m_context.values.CurrentMap;
    if (!m_context.windows)
        return;
    QPointer<Form4> alive(this);
    m_context.windows->openMapSelector(this, [alive] {
        if (alive)
            alive->MapSelectorClosed();
    });
}

void Form4::MapSelectorClosed()
{
    const QString& map = m_context.values.CurrentMap;
    if (map == m_context.values.PreviousMap || map.size() <= 4)
        return;
    UserMaps();
    const int error = mapfiles::ReadCalibration(map).error;
    if (error != 0) {
        m_context.prompts->warning(this,
                                   QStringLiteral("No locator .ini file of map: ") + map.toUpper() +
                                       QStringLiteral("\rUsing default world coordinates."),
                                   QStringLiteral("Loading map info = ") + QString::number(error));
        return;
    }
    if (Combo1->currentText().size() >= 4)
        Command8_Click();
}

void Form4::Command6_Click()
{
    if (Option1->isChecked()) {
        Picture1->setPicture(Picture3->pixmap().toImage());
    } else if (m_context.values.CurrentMap.size() >= 5) {
        QImage picture;
        if (loadMapPicture(m_context.values.CurrentMap, picture))
            Picture1->setPicture(picture);
    }
    Markers->hideAll();
}

QString Form4::ResultsText() const
{
    const QString end = platformLineEnds(QStringLiteral("\n"));
    // The labels' own leading blanks stay: the captions and values are joined without a blank.
    return QStringLiteral("Home locator:") + Combo1->currentText().toUpper() + end + QStringLiteral("Target Locator:") +
           Combo2->currentText().toUpper() + end + QStringLiteral("Distance:") + Label14->text() + end +
           QStringLiteral("Distance:") + Label17->text() + end + QStringLiteral("Azimuth :") + Label15->text() + end +
           QStringLiteral("Longitude:") + Label10->text() + end + QStringLiteral("Latitude:") + Label11->text() + end;
}

void Form4::Command1_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(ResultsText());
}

void Form4::Command13_Click()
{
    // The surface's picture already holds every line, circle and point drawn on it; the markers are
    // controls of their own and stay out.
    QGuiApplication::clipboard()->setImage(Picture1->image());
    m_context.prompts->show(this, QStringLiteral("Picture of the current map copied to clipboard"),
                            QStringLiteral("Copy map"), Prompts::Icon::None);
}

void Form4::Command7_Click()
{
    const QString folder = m_context.folder.file(mapfiles::SavedMapsFolder);
    const QString stamp = DateStamp();
    const QString name = mapfiles::ScreenshotName(stamp, mapfiles::NextScreenshotNumber(folder, stamp));
    // An existing file of that name is replaced, whatever the case of its name.
    const QString path = findCaseInsensitive(folder, name);

    int error = 0;
    if (!QFileInfo(folder).isDir()) {
        error = 76; // path not found: the folder was removed since the window was loaded
    } else {
        // Written aside and moved over an old file, so a failed save never leaves half a picture.
        QSaveFile file(path);
        QImageWriter writer(&file, "bmp");
        if (!file.open(QIODevice::WriteOnly) || !writer.write(Picture1->image()) || !file.commit())
            error = 75;
    }
    if (error != 0) {
        m_context.prompts->warning(this, QStringLiteral("Could not save map: Err ") + QString::number(error),
                                   m_context.info.title);
        return;
    }
    const QString shown = QDir::toNativeSeparators(QFileInfo(folder).fileName() + u'/' + QFileInfo(path).fileName());
    m_context.prompts->information(this,
                                   QStringLiteral("Current screen (map) saved as ''") + shown + QStringLiteral("''"),
                                   QStringLiteral("Save Screen"));
}

QStringList Form4::MenuCaptions(const QString& locator)
{
    const bool named = locator.size() >= 6;
    return {QStringLiteral("Copy current mouspointer position into clipboard"),
            QStringLiteral("Copy active map into clipboard"),
            QStringLiteral("-"),
            named ? QStringLiteral("Paste locator ") + locator + QStringLiteral(" into Home-box")
                  : QStringLiteral("Paste current locator into Home"),
            named ? QStringLiteral("Paste locator ") + locator + QStringLiteral(" into Target-box")
                  : QStringLiteral("Paste current locator into Target"),
            QStringLiteral("-"),
            QStringLiteral("Clear screen"),
            QStringLiteral("-"),
            QStringLiteral("Screenshot"),
            QStringLiteral("-"),
            QStringLiteral("Exit menu")};
}

void Form4::buildMenu()
{
    menuoptions = new QMenu(QStringLiteral("Options"), this);
    menuoptions->setObjectName(QStringLiteral("menuoptions"));
    const QStringList captions = MenuCaptions(QString());
    for (int index = 0; index < static_cast<int>(menuopties.size()); ++index) {
        QAction* entry = menuoptions->addAction(captions.at(index));
        entry->setObjectName(QStringLiteral("menuopties%1").arg(index));
        entry->setSeparator(captions.at(index) == QLatin1String("-"));
        connect(entry, &QAction::triggered, this, [this, index] { menuopties_Click(index); });
        menuopties[std::size_t(index)] = entry;
    }
}

void Form4::Picture1_MouseDown(Qt::MouseButton button, float x, float y)
{
    if (button != Qt::RightButton)
        return;
    ClickX = x;
    ClickY = y;
    const QStringList captions = MenuCaptions(ToonMaiden->text());
    menuopties[3]->setText(captions.at(3));
    menuopties[4]->setText(captions.at(4));
    // Opened without a nested event loop; the chosen entry runs menuopties_Click.
    menuoptions->popup(QCursor::pos());
}

void Form4::menuopties_Click(int index)
{
    switch (index) {
    case 0: {
        Picture1->drawCircle(QPointF(ClickX, ClickY), MarkerRadius / 1.5, PointerCircleColour);
        const QString end = platformLineEnds(QStringLiteral("\n"));
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Mouse Pointer World Coordinates") + end + QStringLiteral("Longitude=") + Label1->text() +
            end + QStringLiteral("Latitude=") + Label2->text() + end + QStringLiteral("Locator=") + ToonMaiden->text());
        m_context.prompts->show(this, QStringLiteral("Mouse pointer World coordinates postition copied to clipboard"),
                                QStringLiteral("Copy"), Prompts::Icon::None);
        break;
    }
    case 1: Command13_Click(); break;
    case 3: Combo1->setEditText(ToonMaiden->text()); break;
    case 4: Combo2->setEditText(ToonMaiden->text()); break;
    case 6: Command6_Click(); break;
    case 8: Command7_Click(); break;
    default: // the separators and "Exit menu"
        break;
    }
}

void Form4::Command2_Click()
{
    if (m_context.windows)
        m_context.windows->openFinder();
}

void Form4::Command4_Click()
{
    if (m_context.windows)
        m_context.windows->openManual(this, 0); // 0: the map tool's manual
}

void Form4::Command12_Click()
{
    if (m_context.windows)
        m_context.windows->openAbout(this, Modality::Modeless);
}

void Form4::Command14_Click()
{
    if (m_context.windows)
        m_context.windows->openConverter(this);
}

void Form4::Command15_Click()
{
    if (m_context.windows)
        m_context.windows->openNotebook(this, Modality::Modal);
}

void Form4::Image2_DblClick() { Command12_Click(); }
