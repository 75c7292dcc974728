// The map window's controls: where each stands, its caption, tool tip, colour and font.
#include "map/map_window_layout.h"
#include "wsjtx/wsjtx_actions.h"

#include "map/map_window.h"

#include "app/app_context.h"
#include "common/fonts.h"
#include "common/screen_fit.h"
#include "common/style_pictures.h"
#include "common/theme_colours.h"
#include "common/twips.h"
#include "map/map_markers.h"
#include "map/map_readout.h"
#include "map/map_rotator.h"
#include "map/map_surface.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The window size rule: the extra room around a picture box that fits the window to it, and the height
// over which a user map does.
constexpr int FitHeightTwips = 6000;
constexpr int WindowExtraWidthTwips = 80;
constexpr int WindowExtraHeightTwips = 1910;
// The controls stand above the map in a band this high, laid out within the width of the window at
// the world map; they grow with the layout factor, the map keeps its picture's size in pixels.
constexpr int ControlsHeightTwips = 1440;
constexpr int ControlsWidthTwips = 12050 - NonClientWidthTwips;
// The least height of the map area when the screen is too low for the whole map.
constexpr int LeastMapAreaHeight = 120;

// The read-out's labels before the pointer is over the map, and after it has left it.
const QString PointerDegreesAtRest = QStringLiteral("0");
const QString PointerLocatorAtRest = QStringLiteral(" ");
const QString PointerKilometresAtRest = QStringLiteral("0 Km");
const QString PointerMilesAtRest = QStringLiteral("0 Miles");
// How long the home box's text rests before the azimuthal map is centred on it.
constexpr int HomeRestMs = 250;

const QColor FrameCaptionColour(0, 0, 255);
const QColor ValueColour(0, 0, 128);

QFont boldFont()
{
    QFont font = dialogFont();
    font.setBold(true);
    return font;
}

// The colour of an enabled control's text, readable on what it stands on under any theme; a disabled
// control keeps the style's greyed text.
void setTextColour(QWidget* widget, const QColor& colour) { themecolours::setTextColour(widget, colour); }

// The picture of the erase buttons: a waste bin with its lid, drawn to be recognised at button size,
// for screens at 100 %, 200 % and 300 %.
QIcon binPicture()
{
    QIcon icon;
    for (const int ratio : {1, 2, 3}) {
        QPixmap pixmap(16 * ratio, 16 * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor outline(40, 40, 40);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(QColor(150, 150, 150));
        // Handle and lid.
        painter.drawRect(QRectF(6.5, 1.5, 3, 1.5));
        painter.drawRect(QRectF(2.5, 3.5, 11, 2));
        // Body, narrowing to the bottom, with its ribs.
        const QPointF body[] = {{3.5, 6.5}, {12.5, 6.5}, {11.5, 14.5}, {4.5, 14.5}};
        painter.setBrush(QColor(200, 200, 200));
        painter.drawPolygon(body, 4);
        for (const double x : {6.0, 8.0, 10.0})
            painter.drawLine(QPointF(x, 8), QPointF(x, 13));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Puts a caption at the height of the middle of the box it names.
void centreOn(QWidget* caption, const QWidget* box)
{
    caption->move(caption->x(), box->y() + (box->height() - caption->height()) / 2);
}

// The program logo: a small globe with its grid and the program's name, drawn at the screen's pixels.
QPixmap logoPicture(QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = scaled(22);
    const QRectF globe(size.width() / 2.0 - radius, 2, 2 * radius, 2 * radius);
    painter.setBrush(QColor(70, 130, 200));
    painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    painter.drawEllipse(globe);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 170), 1));
    for (int i = 1; i < 4; ++i) {
        const double w = globe.width() * i / 4.0;
        painter.drawEllipse(QRectF(globe.center().x() - w / 2, globe.top(), w, globe.height()));
        const double y = globe.top() + globe.height() * i / 4.0;
        const double half = std::sqrt(std::max(0.0, radius * radius - std::pow(y - globe.center().y(), 2)));
        painter.drawLine(QPointF(globe.center().x() - half, y), QPointF(globe.center().x() + half, y));
    }
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    painter.drawLine(globe.center() + QPointF(-10, 6) * (radius / 22),
                     globe.center() + QPointF(12, -9) * (radius / 22));
    QFont font = boldFont();
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    const double textTop = globe.bottom() + 2;
    painter.drawText(QRectF(0, textTop, size.width(), size.height() - textTop), Qt::AlignCenter,
                     QStringLiteral("Varnhold"));
    return pixmap;
}

} // namespace

void MapWindow::buildLayout()
{
    setFont(dialogFont());
    auto frame = [this](const char* name, const QString& caption, QRect place) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(place);
        setTextColour(box, FrameCaptionColour);
        return box;
    };
    auto label = [](QWidget* parent, const char* name, const QString& text, int left, int top,
                    const QColor& colour = Qt::black, bool bold = false, int right = -1) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        setTextColour(l, colour);
        if (bold)
            l->setFont(boldFont());
        l->adjustSize();
        // Value labels reach to the right edge of their frame, so longer values are not cut.
        const int width = right > 0 ? right - px(left) : l->width();
        l->setGeometry(px(left), px(top), width, l->sizeHint().height());
        // Value labels change with every pointer move: opaque, they repaint alone, without their frame.
        if (right > 0)
            l->setAutoFillBackground(true);
        return l;
    };
    auto button = [](QWidget* parent, const char* name, const QString& text, const QString& tip, QRect place) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setGeometry(place);
        setTextColour(b, Qt::black);
        return b;
    };
    // The style's picture is given by setPictures() once the window is shown.
    auto pictureButton = [this, &button](QWidget* parent, const char* name, QStyle::StandardPixmap picture,
                                         const QString& tip, QRect place) {
        auto* b = button(parent, name, QString(), tip, place);
        m_stylePictures.emplace_back(b, picture);
        b->setIconSize(QSize(16, 16));
        return b;
    };

    m_ui.logo = new QLabel(this);
    m_ui.logo->setObjectName(QStringLiteral("Image2"));
    m_ui.logo->setGeometry(twipsRect(120, 0, 1050, 975));

    m_ui.saveMapButton = pictureButton(this, "Command7", QStyle::SP_DialogSaveButton,
                                       QStringLiteral("Save map (screenshot)"), twipsRect(20, 1080, 495, 390));
    m_ui.copyMapButton =
        pictureButton(this, "Command13", QStyle::SP_FileDialogContentsView,
                      QStringLiteral("Copy current map to the clipboard"), twipsRect(490, 1080, 495, 390));
    m_ui.resetMapButton = pictureButton(this, "Command6", QStyle::SP_BrowserReload, QStringLiteral("Reset Map"),
                                        twipsRect(970, 1080, 510, 390));

    m_ui.locatorEntryFrame = frame("Frame5", QStringLiteral("Locator Entry"), twipsRect(1560, 0, 2775, 1335));
    m_ui.homeCaption = label(m_ui.locatorEntryFrame, "Label6", QStringLiteral("Home: "), 90, 240);
    m_ui.homeBox = new QComboBox(m_ui.locatorEntryFrame);
    m_ui.homeBox->setObjectName(QStringLiteral("Combo1"));
    m_ui.homeBox->setToolTip(QStringLiteral("Your home locator (or locator that you want to compare to target)"));
    m_ui.homeBox->setGeometry(twipsRect(570, 240, 1275, 315));
    m_ui.defaultHomeButton =
        button(m_ui.locatorEntryFrame, "Command3", QStringLiteral("def"),
               QStringLiteral("Make current Home locator as default"), twipsRect(1830, 250, 435, 280));
    m_ui.eraseHomeButton = button(m_ui.locatorEntryFrame, "Command10", QString(),
                                  QStringLiteral("Erase all Home locators"), twipsRect(2280, 250, 255, 290));
    centreOn(m_ui.homeCaption, m_ui.homeBox);
    m_ui.targetCaption = label(m_ui.locatorEntryFrame, "Label7", QStringLiteral("Target: "), 45, 600);
    m_ui.targetBox = new QComboBox(m_ui.locatorEntryFrame);
    m_ui.targetBox->setObjectName(QStringLiteral("Combo2"));
    m_ui.targetBox->setToolTip(QStringLiteral("The target locator"));
    m_ui.targetBox->setGeometry(twipsRect(570, 600, 1275, 315));
    m_ui.defaultTargetButton =
        button(m_ui.locatorEntryFrame, "Command9", QStringLiteral("def"),
               QStringLiteral("Make current Target locator and map as default"), twipsRect(1830, 610, 435, 280));
    m_ui.eraseTargetButton = button(m_ui.locatorEntryFrame, "Command11", QString(),
                                    QStringLiteral("Erase all Target locators"), twipsRect(2280, 610, 255, 290));
    centreOn(m_ui.targetCaption, m_ui.targetBox);
    for (QPushButton* erase : {m_ui.eraseHomeButton, m_ui.eraseTargetButton}) {
        erase->setIcon(binPicture());
        erase->setIconSize(QSize(14, 14));
    }
    m_ui.calculateButton = button(m_ui.locatorEntryFrame, "Command8", QStringLiteral("Calculate"),
                                  QStringLiteral("Calculate distance and direction"), twipsRect(570, 960, 1960, 255));
    for (QComboBox* box : {m_ui.homeBox, m_ui.targetBox}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert); // the history rule decides what goes into the list
        box->setCompleter(nullptr);
        box->setMaxVisibleItems(16);
        // The boxes are white with black text, whatever the theme.
        themecolours::setBoxColours(box, Qt::white, Qt::black);
        box->installEventFilter(this);
    }

    m_ui.resultsFrame = frame("Frame1", QStringLiteral("Results"), twipsRect(4380, 0, 2715, 1335));
    const int resultsRight = px(2390) - 1;
    m_ui.distanceCaption = label(m_ui.resultsFrame, "Label12", QStringLiteral("Distance:"), 210, 200, Qt::black, true);
    m_ui.resultKilometres =
        label(m_ui.resultsFrame, "Label14", QStringLiteral("0 Km"), 1080, 200, ValueColour, true, px(2715) - scaled(4));
    m_ui.resultMiles = label(m_ui.resultsFrame, "Label17", QStringLiteral("0 Miles"), 1080, 360, ValueColour, true,
                             px(2715) - scaled(4));
    m_ui.azimuthCaption = label(m_ui.resultsFrame, "Label13", QStringLiteral("Azimuth:"), 300, 600, Qt::black, true);
    m_ui.resultAzimuth = label(m_ui.resultsFrame, "Label15", QStringLiteral("0 Degrees"), 1080, 600, ValueColour, true,
                               px(2715) - scaled(4));
    m_ui.longitudeCaption = label(m_ui.resultsFrame, "Label8", QStringLiteral("Longitude:"), 120, 840, Qt::black, true);
    m_ui.resultLongitude = label(m_ui.resultsFrame, "Label10", QStringLiteral("0\u00B0"), 1080, 840, ValueColour, true,
                                 px(2715) - scaled(4));
    m_ui.latitudeCaption = label(m_ui.resultsFrame, "Label9", QStringLiteral("Latitude:"), 270, 1080, Qt::black, true);
    m_ui.resultLatitude =
        label(m_ui.resultsFrame, "Label11", QStringLiteral("0\u00B0"), 1080, 1080, ValueColour, true, resultsRight);
    m_ui.copyResultsButton =
        pictureButton(m_ui.resultsFrame, "Command1", QStyle::SP_FileDialogDetailedView,
                      QStringLiteral("Copy Results to clipboard"), twipsRect(2390, 1020, 315, 300));

    m_ui.pointerFrame = frame("Frame2", QStringLiteral("Mouse Position Loc"), twipsRect(7140, 0, 1875, 1335));
    const int readoutRight = px(1875) - scaled(2);
    m_ui.pointerLongitudeCaption = label(m_ui.pointerFrame, "Label3", QStringLiteral("Longitude:"), 120, 240);
    m_ui.pointerLongitude =
        label(m_ui.pointerFrame, "Label1", PointerDegreesAtRest, 930, 240, ValueColour, false, readoutRight);
    m_ui.pointerLatitudeCaption = label(m_ui.pointerFrame, "Label4", QStringLiteral("Latitude:"), 240, 450);
    m_ui.pointerLatitude =
        label(m_ui.pointerFrame, "Label2", PointerDegreesAtRest, 930, 450, ValueColour, false, readoutRight);
    m_ui.pointerLocatorCaption = label(m_ui.pointerFrame, "Label16", QStringLiteral("Locator:"), 255, 690);
    m_ui.pointerLocator =
        label(m_ui.pointerFrame, "ToonMaiden", PointerLocatorAtRest, 930, 690, ValueColour, false, readoutRight);
    m_ui.pointerDistanceCaption = label(m_ui.pointerFrame, "Label5", QStringLiteral("Distance"), 170, 930);
    m_ui.pointerDistance =
        label(m_ui.pointerFrame, "ToonAfstand", PointerKilometresAtRest, 930, 930, ValueColour, false, readoutRight);
    m_ui.pointerDistance->setToolTip(QStringLiteral("Distance from Home"));
    m_ui.fromHomeCaption = label(m_ui.pointerFrame, "Label18", QStringLiteral("from home:"), 0, 1080);
    m_ui.pointerMiles =
        label(m_ui.pointerFrame, "lblMiles", PointerMilesAtRest, 930, 1095, ValueColour, false, readoutRight);
    // "from home:" is wider than the room the form gives it: it goes inside the frame's border and
    // keeps a gap before its value.
    m_ui.fromHomeCaption->move(std::max(m_ui.pointerFrame->contentsRect().left(),
                                        m_ui.pointerMiles->x() - scaled(4) - m_ui.fromHomeCaption->width()),
                               m_ui.fromHomeCaption->y());

    m_ui.mapsFrame = frame("Frame4", QStringLiteral("Maps"), twipsRect(9060, 0, 1275, 1335));
    m_ui.worldOption = new QRadioButton(QStringLiteral("World"), m_ui.mapsFrame);
    m_ui.worldOption->setObjectName(QStringLiteral("Option1"));
    m_ui.worldOption->setToolTip(QStringLiteral("Default World Map"));
    m_ui.worldOption->move(px(120), px(240));
    m_ui.worldOption->adjustSize();
    m_ui.worldOption->setChecked(true);
    m_ui.userOption = new QRadioButton(QStringLiteral("User"), m_ui.mapsFrame);
    m_ui.userOption->setObjectName(QStringLiteral("Option2"));
    m_ui.userOption->setToolTip(QStringLiteral("User Map"));
    m_ui.userOption->move(px(120), px(570));
    m_ui.userOption->adjustSize();
    for (QRadioButton* option : {m_ui.worldOption, m_ui.userOption})
        setTextColour(option, Qt::black);
    m_ui.selectUserMapsButton = pictureButton(m_ui.mapsFrame, "Command5", QStyle::SP_DirOpenIcon,
                                              QStringLiteral("Select User Maps"), twipsRect(420, 900, 735, 330));
    m_ui.selectUserMapsButton->setEnabled(false); // until the User option is selected

    m_ui.toolsFrame = frame("Frame3", QStringLiteral("Tools"), twipsRect(10380, 0, 1575, 1335));
    m_ui.converterButton =
        pictureButton(m_ui.toolsFrame, "Command14", QStyle::SP_ArrowRight, QStringLiteral("Locator Converter"),
                      QRect(px(120), px(180), scaled(44), scaled(28)));
    m_ui.finderButton = pictureButton(m_ui.toolsFrame, "Command2", QStyle::SP_FileDialogContentsView,
                                      QStringLiteral("Quorvel (find prefix and country)"),
                                      QRect(px(840), px(180), scaled(44), scaled(28)));
    m_ui.notebookButton =
        pictureButton(m_ui.toolsFrame, "Command15", QStyle::SP_FileIcon, QStringLiteral("Your Kestrava NoteBook"),
                      QRect(px(120), px(660), scaled(28), scaled(26)));
    m_ui.manualButton =
        pictureButton(m_ui.toolsFrame, "Command4", QStyle::SP_DialogHelpButton,
                      QStringLiteral("Help (Varnhold manual)"), QRect(px(570), px(660), scaled(28), scaled(26)));
    m_ui.aboutButton = pictureButton(m_ui.toolsFrame, "Command12", QStyle::SP_MessageBoxInformation,
                                     QStringLiteral("About"), QRect(px(1000), px(660), scaled(28), scaled(26)));
    m_ui.startupCheck = new QCheckBox(QStringLiteral("Locator on Start"), m_ui.toolsFrame);
    m_ui.startupCheck->setObjectName(QStringLiteral("chkStartup"));
    m_ui.startupCheck->setToolTip(QStringLiteral("Show Varnhold on start-up"));
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(scaledPoints(6.75));
    m_ui.startupCheck->setFont(small);
    setTextColour(m_ui.startupCheck, Qt::black);
    // The style's check mark is taller than the place on the form: the box grows around its middle
    // so the mark and the caption are drawn whole.
    const QRect startupPlace = twipsRect(120, 1090, 1395, 195);
    const QSize startupNeeds = m_ui.startupCheck->sizeHint();
    const int startupHeight = std::max(startupPlace.height(), startupNeeds.height());
    m_ui.startupCheck->setGeometry(startupPlace.x(), startupPlace.y() - (startupHeight - startupPlace.height()) / 2,
                                   std::max(startupPlace.width(), startupNeeds.width()), startupHeight);

    m_ui.surface = new MapSurface(this);
    // The map keeps its picture's size in pixels; the window size rule places it below the controls.
    m_ui.surface->move(0, px(1440));
    m_ui.surface->resize(11970 / TwipsPerPixel, 6165 / TwipsPerPixel);

    m_ui.markers = new MapMarkers(m_ui.surface);
    m_view = new MapView(m_ui.surface, m_ui.markers, this);

    m_ui.worldPicture = new QLabel(this);
    m_ui.worldPicture->setObjectName(QStringLiteral("Picture3"));
    m_ui.worldPicture->setPixmap(QPixmap::fromImage(m_worldMapPicture.get()));
    m_ui.worldPicture->hide();

    nameForScreenReaders();
}

// What a screen reader says for the controls whose caption does not name them: a locator box is
// named by the label before it, a picture button (and the two "def" buttons) by its tool tip.
// Without these a reader would announce the frame's caption ("Locator Entry", "Tools").
void MapWindow::nameForScreenReaders()
{
    m_ui.homeBox->setAccessibleName(QStringLiteral("Home locator"));
    m_ui.targetBox->setAccessibleName(QStringLiteral("Target locator"));
    // Their text boxes by their role, never by the locator they hold.
    m_ui.homeBox->lineEdit()->setAccessibleName(QStringLiteral("Home locator, typed"));
    m_ui.targetBox->lineEdit()->setAccessibleName(QStringLiteral("Target locator, typed"));
    for (QPushButton* button :
         {m_ui.saveMapButton, m_ui.copyMapButton, m_ui.resetMapButton, m_ui.defaultHomeButton, m_ui.eraseHomeButton,
          m_ui.defaultTargetButton, m_ui.eraseTargetButton, m_ui.copyResultsButton, m_ui.selectUserMapsButton,
          m_ui.converterButton, m_ui.finderButton, m_ui.notebookButton, m_ui.manualButton, m_ui.aboutButton})
        button->setAccessibleName(button->toolTip());
    // The logo opens the About dialog on a double-click; the map reads out the pointer's place.
    m_ui.logo->setAccessibleName(QStringLiteral("Varnhold logo"));
    m_ui.surface->setAccessibleName(QStringLiteral("Map"));
    // The labels that show a value are read by the value (a label's name is its text); what the value
    // is goes into the description.
    const std::pair<QLabel*, const char*> values[] = {
        {m_ui.resultKilometres, "Distance to the target, kilometres"},
        {m_ui.resultMiles, "Distance to the target, miles"},
        {m_ui.resultAzimuth, "Azimuth to the target"},
        {m_ui.resultLongitude, "Longitude of the target"},
        {m_ui.resultLatitude, "Latitude of the target"},
        {m_ui.pointerLongitude, "Longitude of the pointer"},
        {m_ui.pointerLatitude, "Latitude of the pointer"},
        {m_ui.pointerLocator, "Locator under the pointer"},
        {m_ui.pointerDistance, "Distance of the pointer from home, kilometres"},
        {m_ui.pointerMiles, "Distance of the pointer from home, miles"}};
    for (const auto& [label, role] : values)
        label->setAccessibleDescription(QString::fromLatin1(role));
}

void MapWindow::buildMenu()
{
    m_ui.popupMenu = new QMenu(QStringLiteral("Options"), this);
    m_ui.popupMenu->setObjectName(QStringLiteral("menuoptions"));
    const QStringList captions = popupCaptions(QString());
    for (int index = 0; index < static_cast<int>(m_ui.popupEntries.size()); ++index) {
        // A separator is a line without text: a caption of "-" would be drawn beside it by some styles.
        const bool separator = captions.at(index) == QLatin1String("-");
        QAction* entry = m_ui.popupMenu->addAction(separator ? QString() : captions.at(index));
        entry->setObjectName(QStringLiteral("menuopties%1").arg(index));
        entry->setSeparator(separator);
        m_ui.popupEntries[std::size_t(index)] = entry;
    }
}

void MapWindow::setPictures()
{
    for (const auto& [button, picture] : m_stylePictures)
        button->setIcon(stylepictures::sharp(style(), picture));
    m_stylePictures.clear();
    m_ui.logo->setPixmap(logoPicture(m_ui.logo->size(), m_ui.logo->devicePixelRatioF()));
}

QStringList MapWindow::popupCaptions(const QString& locator)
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

void MapWindow::buildViewOptions()
{
    m_ui.statusLine = new QStatusBar(this);
    m_ui.statusLine->setObjectName(QStringLiteral("StatusLine"));
    m_ui.statusLine->setSizeGripEnabled(false);
    // The heading changes with every pointer move: it lies on a part of the status line of its own,
    // without a layout, as wide as its text (see showHeading()), so that a new heading repaints only
    // itself rather than the whole line laid out again.
    auto* headingRoom = new QWidget(m_ui.statusLine);
    m_ui.headingText = new QLabel(headingRoom);
    m_ui.headingText->setObjectName(QStringLiteral("lblHeading"));
    m_ui.headingText->setAccessibleDescription(QStringLiteral("Heading to the pointer"));
    m_ui.longPathText = new QLabel(m_ui.statusLine);
    m_ui.longPathText->setObjectName(QStringLiteral("lblLongPath"));
    m_ui.longPathText->setAccessibleDescription(QStringLiteral("Long path of the result"));
    m_ui.longPathText->setContentsMargins(0, 0, scaled(6), 0);
    m_ui.headingText->setContentsMargins(scaled(4), 0, 0, 0);
    QString widestHeading = readout::headingText(100);
    for (QChar& c : widestHeading)
        if (c.isDigit())
            c = QLatin1Char('8');
    m_ui.headingText->setMinimumWidth(m_ui.headingText->fontMetrics().horizontalAdvance(widestHeading) +
                                      m_ui.headingText->contentsMargins().left() + scaled(4));
    m_ui.statusLine->addWidget(headingRoom, 1);
    m_ui.statusLine->addPermanentWidget(m_ui.longPathText);
    m_ui.statusLine->setAccessibleName(QStringLiteral("Status line"));

    m_viewOptions = new MapViewOptions(m_context.store, this);
    m_viewOptions->addTo(m_ui.popupMenu);
    // Back to the whole map from a zoom; the Home key on the map does the same.
    QAction* whole = m_ui.popupMenu->addAction(QStringLiteral("Whole map"));
    whole->setObjectName(QStringLiteral("menuWholeMap"));
    whole->setShortcut(QKeySequence(Qt::Key_Home));
    whole->setShortcutContext(Qt::WidgetShortcut); // the map takes the key itself
    connect(whole, &QAction::triggered, m_ui.surface, &MapSurface::showWholeMap);
    m_ui.popupMenu->addSeparator();
    m_ui.popupMenu->addActions(wsjtx::makeWindowActions(this, m_context.windows));
    // After every other entry: the place where the right button was pressed as the target or the home.
    m_ui.popupMenu->addSeparator()->setObjectName(QStringLiteral("menuPlaceSeparator"));
    m_ui.setTargetEntry = m_ui.popupMenu->addAction(QStringLiteral("Set as target here"));
    m_ui.setTargetEntry->setObjectName(QStringLiteral("menuSetTarget"));
    m_ui.setHomeEntry = m_ui.popupMenu->addAction(QStringLiteral("Set as home here"));
    m_ui.setHomeEntry->setObjectName(QStringLiteral("menuSetHome"));
    // The operator's call sign and home: the map's default home, the one home of both windows.
    m_ui.stationEntry = m_ui.popupMenu->addAction(QStringLiteral("Your station..."));
    m_ui.stationEntry->setObjectName(QStringLiteral("menuYourStation"));
    m_view->setGreyline(m_viewOptions->isOn(MapViewOptions::Option::Greyline));
    m_homeRestTimer = new QTimer(this);
    m_homeRestTimer->setObjectName(QStringLiteral("HomeRestTimer"));
    m_homeRestTimer->setSingleShot(true);
    m_homeRestTimer->setInterval(HomeRestMs);
    // The antenna rotator's entries come after every other one.
    m_rotator = new MapRotator(*this, m_context.rotator, m_context.store);
}

void MapWindow::showPointerAtRest()
{
    m_ui.pointerLongitude->setText(PointerDegreesAtRest);
    m_ui.pointerLatitude->setText(PointerDegreesAtRest);
    m_ui.pointerLocator->setText(PointerLocatorAtRest);
    m_ui.pointerDistance->setText(PointerKilometresAtRest);
    m_ui.pointerMiles->setText(PointerMilesAtRest);
    m_ui.headingText->clear();
}

void MapWindow::applyWindowSizeRule(bool userMap)
{
    const int pictureWidth = m_ui.surface->naturalSize().width() * TwipsPerPixel;
    const int pictureHeight = m_ui.surface->naturalSize().height() * TwipsPerPixel;
    if (pictureWidth > FitWidthTwips) {
        m_windowWidthTwips = pictureWidth + WindowExtraWidthTwips;
        m_windowHeightTwips = pictureHeight + WindowExtraHeightTwips;
    }
    if (userMap && pictureHeight > FitHeightTwips)
        m_windowHeightTwips = pictureHeight + WindowExtraHeightTwips;
    // The rule's client area is the controls' band and the map area below it; the status line lies
    // below what the rule sizes, and the window grows by its height. At a layout factor of 1 this is
    // the rule's size less the title bar and borders, at 15 twips to a pixel.
    const int controlsHeight = px(ControlsHeightTwips);
    const int statusHeight = scaled(StatusLineHeight);
    const QSize map((m_windowWidthTwips - NonClientWidthTwips) / TwipsPerPixel,
                    (m_windowHeightTwips - NonClientHeightTwips - ControlsHeightTwips) / TwipsPerPixel);
    // A window never larger than the room on its screen: the map area shrinks and scrolls first.
    const QSize room = roomOnScreen(this);
    const int width = std::max(px(ControlsWidthTwips), std::min(map.width(), room.width()));
    const int lowest = std::min(map.height(), scaled(LeastMapAreaHeight));
    const QSize area(std::min(map.width(), width),
                     std::max(lowest, std::min(map.height(), room.height() - controlsHeight - statusHeight)));
    const QSize content(width, controlsHeight + area.height() + statusHeight);
    m_ruleSize = content;
    m_mapFits = area == map;
    // Where even the controls do not fit, the whole window scrolls, at a fixed size.
    const QSize least(px(ControlsWidthTwips), controlsHeight + lowest + statusHeight);
    if (m_windowArea || least.width() > room.width() || least.height() > room.height()) {
        m_sizing = true;
        m_mapArea = QRect(QPoint(0, controlsHeight), area);
        placeMap();
        if (m_windowArea) {
            m_windowArea->widget()->setFixedSize(content);
            setFixedSize(content.boundedTo(room));
            m_windowArea->resize(size());
        } else {
            setFixedSize(content);
            m_windowArea = fitWindowTo(this, room);
        }
        m_sizing = false;
        return;
    }
    // The window opens at the rule's size and may be resized and maximised; a window the user has
    // sized keeps its size when another map is shown.
    setMinimumSize(least);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!m_userSized && size() != content) {
        m_sizing = true;
        resize(content);
        m_sizing = false;
    }
    m_mapArea = QRect(0, controlsHeight, this->width(), this->height() - controlsHeight - statusHeight);
    placeMap();
}

void MapWindow::placeMap()
{
    // At the rule's size, with room for the whole map, the map is shown as it is; otherwise it fills
    // the room below the controls (smaller than its picture where the screen has less room).
    MapSurface* surface = m_ui.surface;
    const int border = surface->frameWidth();
    const bool asItIs = m_mapFits && size() == m_ruleSize;
    const QSize room = (m_mapArea.size() - QSize(2 * border, 2 * border)).expandedTo(QSize(1, 1));
    surface->setDisplaySize(asItIs ? surface->viewport().natural().toSize() : room);
    surface->move(m_mapArea.topLeft());
    if (m_ui.statusLine)
        m_ui.statusLine->setGeometry(0, m_mapArea.bottom() + 1, m_mapArea.width(), scaled(StatusLineHeight));
}

void MapWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_windowArea || m_ruleSize.isEmpty() || minimumSize() == maximumSize())
        return;
    if (!m_sizing)
        m_userSized = size() != m_ruleSize;
    const int controlsHeight = px(ControlsHeightTwips);
    m_mapArea = QRect(0, controlsHeight, width(), height() - controlsHeight - scaled(StatusLineHeight));
    placeMap();
}
