// The map window's controls: where each stands, its caption, tool tip, colour and font.
#include "map/map_window.h"

#include "common/twips.h"
#include "map/map_markers.h"
#include "map/map_surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

const QColor FrameCaptionColour(0, 0, 255);
const QColor ValueColour(0, 0, 128);

QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

QFont baseFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

QFont boldFont()
{
    QFont font = baseFont();
    font.setBold(true);
    return font;
}

// The colour of an enabled control's text; a disabled control keeps the style's greyed text.
void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::Text, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    }
    widget->setPalette(palette);
}

// The picture of the erase buttons: a waste bin with its lid, drawn to be recognised at button size.
QIcon binPicture()
{
    QPixmap pixmap(16, 16);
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
    return QIcon(pixmap);
}

// Puts a caption at the height of the middle of the box it names.
void centreOn(QWidget* caption, const QWidget* box)
{
    caption->move(caption->x(), box->y() + (box->height() - caption->height()) / 2);
}

// The program logo: a small globe with its grid and the program's name.
QPixmap logoPicture(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF globe(size.width() / 2.0 - 22, 2, 44, 44);
    painter.setBrush(QColor(70, 130, 200));
    painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    painter.drawEllipse(globe);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 170), 1));
    for (int i = 1; i < 4; ++i) {
        const double w = globe.width() * i / 4.0;
        painter.drawEllipse(QRectF(globe.center().x() - w / 2, globe.top(), w, globe.height()));
        const double y = globe.top() + globe.height() * i / 4.0;
        const double half = std::sqrt(std::max(0.0, 22.0 * 22.0 - std::pow(y - globe.center().y(), 2)));
        painter.drawLine(QPointF(globe.center().x() - half, y), QPointF(globe.center().x() + half, y));
    }
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    painter.drawLine(globe.center() + QPointF(-10, 6), globe.center() + QPointF(12, -9));
    QFont font = boldFont();
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(QRectF(0, 48, size.width(), size.height() - 48), Qt::AlignCenter, QStringLiteral("Varnhold"));
    return pixmap;
}

} // namespace

void Form4::buildLayout()
{
    setFont(baseFont());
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
    auto pictureButton = [this, &button](QWidget* parent, const char* name, QStyle::StandardPixmap picture,
                                         const QString& tip, QRect place) {
        auto* b = button(parent, name, QString(), tip, place);
        b->setIcon(style()->standardIcon(picture));
        b->setIconSize(QSize(16, 16));
        return b;
    };

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(twipsRect(120, 0, 1050, 975));
    Image2->setPixmap(logoPicture(Image2->size()));

    Command7 = pictureButton(this, "Command7", QStyle::SP_DialogSaveButton, QStringLiteral("Save map (screenshot)"),
                             twipsRect(20, 1080, 495, 390));
    Command13 = pictureButton(this, "Command13", QStyle::SP_FileDialogContentsView,
                              QStringLiteral("Copy current map to the clipboard"), twipsRect(490, 1080, 495, 390));
    Command6 = pictureButton(this, "Command6", QStyle::SP_BrowserReload, QStringLiteral("Reset Map"),
                             twipsRect(970, 1080, 510, 390));

    Frame5 = frame("Frame5", QStringLiteral("Locator Entry"), twipsRect(1560, 0, 2775, 1335));
    Label6 = label(Frame5, "Label6", QStringLiteral("Home: "), 90, 240);
    Combo1 = new QComboBox(Frame5);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setToolTip(QStringLiteral("Your home locator (or locator that you want to compare to target)"));
    Combo1->setGeometry(twipsRect(570, 240, 1275, 315));
    Command3 = button(Frame5, "Command3", QStringLiteral("def"), QStringLiteral("Make current Home locator as default"),
                      twipsRect(1830, 250, 435, 280));
    Command10 = pictureButton(Frame5, "Command10", QStyle::SP_TrashIcon, QStringLiteral("Erase all Home locators"),
                              twipsRect(2280, 250, 255, 290));
    centreOn(Label6, Combo1);
    Label7 = label(Frame5, "Label7", QStringLiteral("Target: "), 45, 600);
    Combo2 = new QComboBox(Frame5);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setToolTip(QStringLiteral("The target locator"));
    Combo2->setGeometry(twipsRect(570, 600, 1275, 315));
    Command9 = button(Frame5, "Command9", QStringLiteral("def"),
                      QStringLiteral("Make current Target locator and map as default"), twipsRect(1830, 610, 435, 280));
    Command11 = pictureButton(Frame5, "Command11", QStyle::SP_TrashIcon, QStringLiteral("Erase all Target locators"),
                              twipsRect(2280, 610, 255, 290));
    centreOn(Label7, Combo2);
    for (QPushButton* erase : {Command10, Command11}) {
        erase->setIcon(binPicture());
        erase->setIconSize(QSize(14, 14));
    }
    Command8 = button(Frame5, "Command8", QStringLiteral("Calculate"),
                      QStringLiteral("Calculate distance and direction"), twipsRect(570, 960, 1960, 255));
    for (QComboBox* box : {Combo1, Combo2}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert); // the history rule decides what goes into the list
        box->setCompleter(nullptr);
        box->setMaxVisibleItems(16);
        setTextColour(box, Qt::black);
        box->installEventFilter(this);
    }

    Frame1 = frame("Frame1", QStringLiteral("Results"), twipsRect(4380, 0, 2715, 1335));
    const int resultsRight = px(2390) - 1;
    Label12 = label(Frame1, "Label12", QStringLiteral("Distance:"), 210, 200, Qt::black, true);
    Label14 = label(Frame1, "Label14", QStringLiteral("0 Km"), 1080, 200, ValueColour, true, px(2715) - 4);
    Label17 = label(Frame1, "Label17", QStringLiteral("0 Miles"), 1080, 360, ValueColour, true, px(2715) - 4);
    Label13 = label(Frame1, "Label13", QStringLiteral("Azimuth:"), 300, 600, Qt::black, true);
    Label15 = label(Frame1, "Label15", QStringLiteral("0 Degrees"), 1080, 600, ValueColour, true, px(2715) - 4);
    Label8 = label(Frame1, "Label8", QStringLiteral("Longitude:"), 120, 840, Qt::black, true);
    Label10 = label(Frame1, "Label10", QStringLiteral("0\u00B0"), 1080, 840, ValueColour, true, px(2715) - 4);
    Label9 = label(Frame1, "Label9", QStringLiteral("Latitude:"), 270, 1080, Qt::black, true);
    Label11 = label(Frame1, "Label11", QStringLiteral("0\u00B0"), 1080, 1080, ValueColour, true, resultsRight);
    Command1 = pictureButton(Frame1, "Command1", QStyle::SP_FileDialogDetailedView,
                             QStringLiteral("Copy Results to clipboard"), twipsRect(2390, 1020, 315, 300));

    Frame2 = frame("Frame2", QStringLiteral("Mouse Position Loc"), twipsRect(7140, 0, 1875, 1335));
    const int readoutRight = px(1875) - 2;
    Label3 = label(Frame2, "Label3", QStringLiteral("Longitude:"), 120, 240);
    Label1 = label(Frame2, "Label1", QStringLiteral("0"), 930, 240, ValueColour, false, readoutRight);
    Label4 = label(Frame2, "Label4", QStringLiteral("Latitude:"), 240, 450);
    Label2 = label(Frame2, "Label2", QStringLiteral("0"), 930, 450, ValueColour, false, readoutRight);
    Label16 = label(Frame2, "Label16", QStringLiteral("Locator:"), 255, 690);
    ToonMaiden = label(Frame2, "ToonMaiden", QStringLiteral(" "), 930, 690, ValueColour, false, readoutRight);
    Label5 = label(Frame2, "Label5", QStringLiteral("Distance"), 170, 930);
    ToonAfstand = label(Frame2, "ToonAfstand", QStringLiteral("0 Km"), 930, 930, ValueColour, false, readoutRight);
    ToonAfstand->setToolTip(QStringLiteral("Distance from Home"));
    Label18 = label(Frame2, "Label18", QStringLiteral("from home:"), 0, 1080);
    lblMiles = label(Frame2, "lblMiles", QStringLiteral("0 Miles"), 930, 1095, ValueColour, false, readoutRight);
    // "from home:" is wider than the room the form gives it: it goes inside the frame's border and
    // keeps a gap before its value.
    Label18->move(std::max(Frame2->contentsRect().left(), lblMiles->x() - 4 - Label18->width()), Label18->y());

    Frame4 = frame("Frame4", QStringLiteral("Maps"), twipsRect(9060, 0, 1275, 1335));
    Option1 = new QRadioButton(QStringLiteral("World"), Frame4);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setToolTip(QStringLiteral("Default World Map"));
    Option1->move(px(120), px(240));
    Option1->adjustSize();
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("User"), Frame4);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setToolTip(QStringLiteral("User Map"));
    Option2->move(px(120), px(570));
    Option2->adjustSize();
    for (QRadioButton* option : {Option1, Option2})
        setTextColour(option, Qt::black);
    Command5 = pictureButton(Frame4, "Command5", QStyle::SP_DirOpenIcon, QStringLiteral("Select User Maps"),
                             twipsRect(420, 900, 735, 330));
    Command5->setEnabled(false); // until the User option is selected

    Frame3 = frame("Frame3", QStringLiteral("Tools"), twipsRect(10380, 0, 1575, 1335));
    Command14 = pictureButton(Frame3, "Command14", QStyle::SP_ArrowRight, QStringLiteral("Locator Converter"),
                              QRect(px(120), px(180), 44, 28));
    Command2 = pictureButton(Frame3, "Command2", QStyle::SP_FileDialogContentsView,
                             QStringLiteral("Quorvel (find prefix and country)"), QRect(px(840), px(180), 44, 28));
    Command15 = pictureButton(Frame3, "Command15", QStyle::SP_FileIcon, QStringLiteral("Your Kestrava NoteBook"),
                              QRect(px(120), px(660), 28, 26));
    Command4 = pictureButton(Frame3, "Command4", QStyle::SP_DialogHelpButton, QStringLiteral("Help (Varnhold manual)"),
                             QRect(px(570), px(660), 28, 26));
    Command12 = pictureButton(Frame3, "Command12", QStyle::SP_MessageBoxInformation, QStringLiteral("About"),
                              QRect(px(1000), px(660), 28, 26));
    chkStartup = new QCheckBox(QStringLiteral("Locator on Start"), Frame3);
    chkStartup->setObjectName(QStringLiteral("chkStartup"));
    chkStartup->setToolTip(QStringLiteral("Show Varnhold on start-up"));
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(6.75);
    chkStartup->setFont(small);
    setTextColour(chkStartup, Qt::black);
    // The style's check mark is taller than the place on the form: the box grows around its middle
    // so the mark and the caption are drawn whole.
    const QRect startupPlace = twipsRect(120, 1090, 1395, 195);
    const QSize startupNeeds = chkStartup->sizeHint();
    const int startupHeight = std::max(startupPlace.height(), startupNeeds.height());
    chkStartup->setGeometry(startupPlace.x(), startupPlace.y() - (startupHeight - startupPlace.height()) / 2,
                            std::max(startupPlace.width(), startupNeeds.width()), startupHeight);

    Picture1 = new MapSurface(this);
    Picture1->move(0, px(1440));
    Picture1->resize(px(11970), px(6165));

    Markers = new MapMarkers(Picture1);
    imgLocator = Markers->imgLocator;
    Timer1 = Markers->Timer1;
    Timer2 = Markers->Timer2;

    Picture3 = new QLabel(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setPixmap(QPixmap(QStringLiteral(":/map/worldmap.png")));
    Picture3->hide();

    nameForScreenReaders();
}

// What a screen reader says for the controls whose caption does not name them: a locator box is
// named by the label before it, a picture button (and the two "def" buttons) by its tool tip.
// Without these a reader would announce the frame's caption ("Locator Entry", "Tools").
void Form4::nameForScreenReaders()
{
    Combo1->setAccessibleName(QStringLiteral("Home locator"));
    Combo2->setAccessibleName(QStringLiteral("Target locator"));
    for (QPushButton* button : {Command7, Command13, Command6, Command3, Command10, Command9, Command11, Command1,
                                Command5, Command14, Command2, Command15, Command4, Command12})
        button->setAccessibleName(button->toolTip());
    // The logo opens the About dialog on a double-click; the map reads out the pointer's place.
    Image2->setAccessibleName(QStringLiteral("Varnhold logo"));
    Picture1->setAccessibleName(QStringLiteral("Map"));
}
