#include "map/map_window.h"

#include "app/app_context.h"
#include "common/window_placement.h"
#include "app/command_line.h"
#include "common/field_parse.h"
#include "common/prompts.h"
#include "map/map_readout.h"
#include "map/map_settings_file.h"
#include "map/map_surface.h"
#include "number_text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

#include <cmath>

namespace {

constexpr int BlinkIntervalMs = 300;
constexpr int BlinkTickCount = 12;
constexpr int MarkerPixels = 7;
// The window size rule: a picture box wider than this (twips) fits the window to it.
constexpr int FitWidthTwips = 11800;
constexpr int FitHeightTwips = 6000;
constexpr int WindowExtraWidthTwips = 80;
constexpr int WindowExtraHeightTwips = 1910;

const QColor FrameCaptionColour(0, 0, 255);
const QColor ValueColour(0, 0, 128);
const QColor LineColour(15, 0, 0);
const QColor MarkerRed(128, 0, 0);
const QColor MarkerYellow(255, 255, 0);

int px(int twips) { return twips / TwipsPerPixel; }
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

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

// A 7 x 7 cross-hair: `outer` on the ends of the arms, `inner` next to the centre, the centre transparent.
QPixmap markerPicture(const QColor& outer, const QColor& inner)
{
    QImage image(MarkerPixels, MarkerPixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int c = MarkerPixels / 2;
    for (int d = 1; d <= c; ++d) {
        const QColor& colour = d == 1 ? inner : outer;
        image.setPixelColor(c - d, c, colour);
        image.setPixelColor(c + d, c, colour);
        image.setPixelColor(c, c - d, colour);
        image.setPixelColor(c, c + d, colour);
    }
    return QPixmap::fromImage(image);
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

Form4::Form4(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed single border that keeps the minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(baseFont());
    buildLayout();
    wireMapTools();
    applyWindowSizeRule(false);
    Load();
}

Form4::~Form4()
{
    // The child controls outlive this part of the window while QWidget deletes them; what they send
    // then (focus changes, the combo boxes' signals) must not reach the map window any more.
    for (QComboBox* box : {Combo1, Combo2}) {
        box->removeEventFilter(this);
        box->disconnect(this);
    }
    Picture1->disconnect(this);
}

void Form4::buildLayout()
{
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

    // Screenshot, clipboard and Reset Map arrive with the map tools; until then they cannot be pressed.
    Command7 = pictureButton(this, "Command7", QStyle::SP_DialogSaveButton, QStringLiteral("Save map (screenshot)"),
                             twipsRect(20, 1080, 495, 390));
    Command13 = pictureButton(this, "Command13", QStyle::SP_FileDialogContentsView,
                              QStringLiteral("Copy current map to the clipboard"), twipsRect(490, 1080, 495, 390));
    Command6 = pictureButton(this, "Command6", QStyle::SP_BrowserReload, QStringLiteral("Reset Map"),
                             twipsRect(970, 1080, 510, 390));
    for (QPushButton* later : {Command7, Command13, Command6})
        later->setEnabled(false);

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
    Label7 = label(Frame5, "Label7", QStringLiteral("Target: "), 45, 600);
    Combo2 = new QComboBox(Frame5);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setToolTip(QStringLiteral("The target locator"));
    Combo2->setGeometry(twipsRect(570, 600, 1275, 315));
    Command9 = button(Frame5, "Command9", QStringLiteral("def"),
                      QStringLiteral("Make current Target locator and map as default"), twipsRect(1830, 610, 435, 280));
    Command11 = pictureButton(Frame5, "Command11", QStyle::SP_TrashIcon, QStringLiteral("Erase all Target locators"),
                              twipsRect(2280, 610, 255, 290));
    Command8 = button(Frame5, "Command8", QStringLiteral("Calculate"), QStringLiteral("Calculate distance and direction"),
                      twipsRect(570, 960, 1960, 255));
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
    Command1->setEnabled(false);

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
    Option2->setEnabled(false); // user maps arrive with the map selector
    for (QRadioButton* option : {Option1, Option2})
        setTextColour(option, Qt::black);
    Command5 = pictureButton(Frame4, "Command5", QStyle::SP_DirOpenIcon, QStringLiteral("Select User Maps"),
                             twipsRect(420, 900, 735, 330));
    Command5->setEnabled(false);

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
    for (QPushButton* later : {Command14, Command15, Command4, Command12})
        later->setEnabled(false);
    chkStartup = new QCheckBox(QStringLiteral("Locator on Start"), Frame3);
    chkStartup->setObjectName(QStringLiteral("chkStartup"));
    chkStartup->setToolTip(QStringLiteral("Show Varnhold on start-up"));
    chkStartup->setGeometry(twipsRect(120, 1090, 1395, 195));
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(6.75);
    chkStartup->setFont(small);
    setTextColour(chkStartup, Qt::black);

    Picture1 = new MapSurface(this);
    Picture1->move(0, px(1440));
    Picture1->resize(px(11970), px(6165));

    // Markers: 0 home, 1 target, 2 and 3 the blink overlays laid exactly over them.
    const std::array<QPixmap, 4> markers{markerPicture(QColor(148, 0, 211), Qt::white),
                                         markerPicture(QColor(128, 128, 0), Qt::white),
                                         markerPicture(QColor(144, 238, 144), Qt::black),
                                         markerPicture(QColor(144, 238, 144), Qt::black)};
    for (int i = 0; i < 4; ++i) {
        auto* marker = new QLabel(Picture1);
        marker->setObjectName(QStringLiteral("imgLocator%1").arg(i));
        marker->setPixmap(markers[i]);
        marker->setFixedSize(MarkerPixels, MarkerPixels);
        marker->setAttribute(Qt::WA_TransparentForMouseEvents);
        marker->hide();
        imgLocator[i] = marker;
    }

    Picture3 = new QLabel(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setPixmap(QPixmap(QStringLiteral(":/map/worldmap.png")));
    Picture3->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    for (QTimer* timer : {Timer1, Timer2})
        timer->setInterval(BlinkIntervalMs);

    connect(Timer1, &QTimer::timeout, this, &Form4::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &Form4::Timer2_Timer);
    connect(Picture1, &MapSurface::mouseMoved, this,
            [this](QPointF frame, Qt::MouseButtons) { Picture1_MouseMove(float(frame.x()), float(frame.y())); });
    connect(Picture1, &MapSurface::doubleClicked, this, &Form4::Picture1_DblClick);
    connect(Command8, &QPushButton::clicked, this, &Form4::command8_Click);
    connect(Command3, &QPushButton::clicked, this, &Form4::Command3_Click);
    connect(Command9, &QPushButton::clicked, this, &Form4::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Form4::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &Form4::Command11_Click);
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (m_context.windows)
            m_context.windows->openFinder();
    });
    connect(Combo2, &QComboBox::activated, this, [this] {
        if (Combo2->currentText().size() > 3)
            command8_Click();
    });
}

void Form4::Load()
{
    MapScaleHeight = 180;
    MapScaleWidth = 360;
    MapScaleTop = 90;
    MapScaleLeft = 180;
    MarkerRadius = 0.8F;
    HistoryLimit = 50;
    const QString folder = m_context.folder.path();
    if (!folder.isEmpty())
        QDir::setCurrent(folder);
    TitlePrefix = m_context.info.titleVersion() + QStringLiteral(" |- Varnhold -|");
    // The title until a map names itself (a user map without a description does not).
    setWindowTitle(TitlePrefix);
    if (!folder.isEmpty()) {
        for (const QString& name : {QStringLiteral("Maps"), QStringLiteral("SavedMaps")}) {
            const QString path = m_context.folder.file(name);
            if (!QFileInfo(path).isDir())
                QDir().mkdir(path);
        }
    }
    LoadINI();

    if (MapType == 1 && m_context.values.CurrentMap.size() > 4) {
        Option2->setChecked(true); // applies the user map
    } else {
        const QSignalBlocker quiet(Option1); // selected already or not: its handler runs once
        Option1->setChecked(true);
        Option1_Click();
    }

    if (DefaultHome.size() > 3) {
        Combo1->setEditText(DefaultHome);
        m_state.HomeLocator = Combo1->currentText().toStdString();
        geo::CalcHomePos(m_state, Combo1->currentText().toStdString());
    } else {
        Combo1->clearEditText();
    }
    if (DefaultTarget.size() > 3)
        Combo2->setEditText(DefaultTarget);
    else
        Combo2->clearEditText();

    m_context.registrySettings(0);
    const auto& values = m_context.values;
    if (values.MapTop > 0 && values.MapLeft > 0)
        move(values.MapLeft / TwipsPerPixel, values.MapTop / TwipsPerPixel);
    else
        centreOnScreen(this);
    show();

    if (!m_context.values.StartupArgument.isEmpty()) {
        Combo1->setEditText(TrimBlanks(m_context.values.StartupArgument).toUpper());
        m_context.values.StartupArgument.clear();
        command8_Click();
    }
}

void Form4::Activate()
{
    if (Combo1->currentText().size() < 4) {
        Combo1->setFocus();
    } else {
        Combo2->setFocus();
        m_state.HomeLocator = Combo1->currentText().toStdString();
        geo::CalcHomePos(m_state, Combo1->currentText().toStdString());
    }
    chkStartup->setChecked(m_context.values.StartupChoice != 0);
    if (isMinimized())
        showNormal();
}

void Form4::showMapWindow()
{
    show();
    raise();
    activateWindow();
}

void Form4::calculateHome(const QString& locator)
{
    Combo1->setEditText(locator);
    command8_Click();
}

void Form4::calculateFor(const QString& home, const QString& target)
{
    Combo1->setEditText(home);
    Combo2->setEditText(target);
    command8_Click();
}

void Form4::Option1_Click()
{
    Command5->setEnabled(false);
    Picture1->setPicture(Picture3->pixmap().toImage());
    MapScaleHeight = 180;
    MapScaleWidth = 360;
    MapScaleTop = 90;
    MapScaleLeft = 180;
    Picture1->setScale(MapScaleLeft, MapScaleTop, MapScaleWidth, MapScaleHeight);
    MarkerRadius = 0.8F;
    if (Picture1->width() * TwipsPerPixel > FitWidthTwips)
        applyWindowSizeRule(false);
    setWindowTitle(TitlePrefix + QStringLiteral(" Map: World"));
    if (Combo1->currentText().size() >= 4)
        command8_Click();
}

void Form4::applyWindowSizeRule(bool userMap)
{
    const int pictureWidth = Picture1->width() * TwipsPerPixel;
    const int pictureHeight = Picture1->height() * TwipsPerPixel;
    if (pictureWidth > FitWidthTwips) {
        WindowWidthTwips = pictureWidth + WindowExtraWidthTwips;
        WindowHeightTwips = pictureHeight + WindowExtraHeightTwips;
    }
    if (userMap && pictureHeight > FitHeightTwips)
        WindowHeightTwips = pictureHeight + WindowExtraHeightTwips;
    setFixedSize(px(WindowWidthTwips - NonClientWidthTwips), px(WindowHeightTwips - NonClientHeightTwips));
}

void Form4::command8_Click()
{
    const QString home = Combo1->currentText();
    if (home.size() < 4 || home.size() > 6) {
        m_context.prompts->warning(this,
                                   QStringLiteral("Invallid locator! A locator must exist out of at least 4 characters "
                                                  "and no more then 6 in total. Examples: JO20, JO20AW"),
                                   QStringLiteral("Invalid Home Locator"));
        Combo1->setFocus();
        return;
    }
    const QString target = Combo2->currentText();
    const bool targetMissing = target.size() < 4 || target.size() > 6;

    if (!targetMissing) {
        if (withoutLeadingBlanks(target).size() < 3) {
            m_context.prompts->warning(this, QStringLiteral("Please enter a target locator!"),
                                       QStringLiteral("No locator"));
            Combo2->setFocus();
            return;
        }
        AddToHistory(Combo2, target);
    }
    if (withoutLeadingBlanks(home).size() < 3) {
        m_context.prompts->warning(this, QStringLiteral("Please enter a home locator!"), QStringLiteral("No locator"));
        Combo1->setFocus();
        return;
    }
    AddToHistory(Combo1, home);

    geo::CalcHomePos(m_state, home.toStdString());
    m_state.HomeLocator = home.toStdString();
    m_state.WorkLocator = target.toStdString();
    geo::CalcDistance(m_state);

    if (!targetMissing) {
        if (m_state.DistanceText == "-1") {
            m_context.prompts->warning(this, QStringLiteral("Invalid locator!"), m_context.info.title);
            return;
        }
        const double longitude = geo::ParseSignedNumber(m_state.LongitudeText);
        const double latitude = geo::ParseSignedNumber(m_state.LatitudeText);
        const QChar east = longitude < 0 ? QLatin1Char('E') : QLatin1Char('W');
        const QChar north = latitude < 0 ? QLatin1Char('S') : QLatin1Char('N');
        Label10->setText(QString::fromStdString(geo::SignedNumberText(std::fabs(float(longitude)))) + east +
                         QChar(0x00B0));
        Label11->setText(QString::fromStdString(geo::SignedNumberText(std::fabs(float(latitude)))) + north +
                         QChar(0x00B0));
        Label14->setText(QString::fromStdString(m_state.DistanceText) + QStringLiteral(" Km"));
        Label17->setText(readout::ResultMiles(geo::ParseSignedNumber(m_state.DistanceText)));
        if (home == target)
            m_state.AzimuthText = " no";
        Label15->setText(QString::fromStdString(m_state.AzimuthText) + QStringLiteral(" degrees"));
    } else if (!homeIsLocator(home)) {
        // Without a target the distance routine cannot tell about the home; a home that is no locator
        // would be marked at the position of an earlier measurement.
        m_context.prompts->warning(this, QStringLiteral("Invalid locator!"), m_context.info.title);
        return;
    }

    // Positions are taken before pending events run: a read-out in between rewrites the shared texts.
    const QPointF targetPosition(360.0F - float(geo::ParseSignedNumber(m_state.LongitudeText)),
                                 180.0F - float(geo::ParseSignedNumber(m_state.LatitudeText)));
    const QPointF homePosition(360.0F - m_state.HomeLongitude, 180.0F - m_state.HomeLatitude);
    const double radius = MarkerRadius;
    QPointer<Form4> alive(this);
    QCoreApplication::processEvents();
    if (!alive)
        return;

    if (!targetMissing)
        Picture1->drawLine(homePosition, targetPosition, LineColour);

    Picture1->drawPoint(homePosition, Qt::black);
    Picture1->drawCircle(homePosition, radius, MarkerRed);
    Picture1->drawCircle(homePosition, radius / 1.5, MarkerRed);
    Picture1->drawCircle(homePosition, radius / 2, MarkerYellow);
    Picture1->drawPoint(homePosition, Qt::white);
    Picture1->centreOn(imgLocator[0], homePosition);
    imgLocator[0]->show();
    imgLocator[2]->move(imgLocator[0]->pos());
    imgLocator[2]->raise();
    if (!Timer1->isActive())
        Timer1->start();

    if (!targetMissing) {
        Picture1->drawCircle(targetPosition, radius, MarkerRed);
        Picture1->drawCircle(targetPosition, radius / 1.5, MarkerRed);
        Picture1->drawPoint(targetPosition, MarkerYellow);
        Picture1->centreOn(imgLocator[1], targetPosition);
        imgLocator[1]->show();
        imgLocator[3]->move(imgLocator[1]->pos());
        imgLocator[3]->raise();
        if (!Timer2->isActive())
            Timer2->start();
    }

    Combo2->setFocus();
    Combo2->lineEdit()->setSelection(0, int(Combo2->currentText().size()));
}

bool Form4::homeIsLocator(const QString& home) const
{
    std::string locator = home.toStdString();
    geo::PadLocator(locator);
    return geo::CheckLocator(locator);
}

void Form4::Picture1_MouseMove(float x, float y)
{
    const float lonW = 360.0F - x;
    const float latN = 180.0F - y;
    Label1->setText(readout::PointerDegrees(lonW, QLatin1Char('W'), QLatin1Char('E')));
    Label2->setText(readout::PointerDegrees(latN, QLatin1Char('N'), QLatin1Char('S')));
    ToonMaiden->setText(QString::fromStdString(geo::World2Maiden(lonW, latN)));
    m_state.WorkLocator = ToonMaiden->text().toStdString();
    geo::CalcDistance(m_state);
    if (geo::ParseSignedNumber(m_state.DistanceText) < 0)
        return;
    ToonAfstand->setText(QString::fromStdString(m_state.DistanceText).trimmed() + QStringLiteral(" Km"));
    lblMiles->setText(readout::PointerMiles(ToonAfstand->text()));
}

void Form4::Picture1_DblClick()
{
    Combo2->setEditText(ToonMaiden->text());
    command8_Click();
}

void Form4::Timer1_Timer() { blink(Timer1, imgLocator[2], Blink1); }

void Form4::Timer2_Timer() { blink(Timer2, imgLocator[3], Blink2); }

void Form4::blink(QTimer* timer, QLabel* overlay, Blink& state)
{
    state.BlinkTicks += 1;
    state.BlinkShown = !state.BlinkShown;
    overlay->setVisible(state.BlinkShown);
    if (state.BlinkTicks >= BlinkTickCount) {
        overlay->hide();
        state.BlinkTicks = 0;
        state.BlinkShown = false;
        timer->stop();
    }
}

QString Form4::settingsPath() const { return m_context.folder.file(QStringLiteral("Varnhold.ini")); }

void Form4::SaveIni()
{
    MapType = Option2->isChecked() ? 1 : 0;
    MapSettings settings{DefaultHome, DefaultTarget, MapType, m_context.values.CurrentMap, historyOf(Combo1),
                         historyOf(Combo2)};
    MapSettingsFile file(settingsPath(), m_settingsEncoding);
    // A failed write is not reported; the old file stays whole.
    file.SaveIni(settings, HistoryLimit, m_context.info.version());
}

void Form4::LoadINI()
{
    MapSettings settings{DefaultHome, DefaultTarget, MapType, m_context.values.CurrentMap, {}, {}};
    MapSettingsFile file(settingsPath());
    const MapSettingsFile::LoadResult result = file.LoadINI(settings);
    if (result == MapSettingsFile::LoadResult::Missing)
        return;
    m_settingsEncoding = file.encoding();
    // The next save replaces the file with what could be read; the damaged original is kept beside it.
    if (result == MapSettingsFile::LoadResult::Damaged)
        file.KeepDamagedCopy();
    DefaultHome = settings.DefaultHome;
    DefaultTarget = settings.DefaultTarget;
    MapType = settings.MapType;
    m_context.values.CurrentMap = settings.CurrentMap;
    setHistory(Combo1, historyOf(Combo1) + settings.HomeHistory);
    setHistory(Combo2, historyOf(Combo2) + settings.TargetHistory);
}

QStringList Form4::historyOf(const QComboBox* box) const
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

void Form4::setHistory(QComboBox* box, const QStringList& entries)
{
    // Changing the list must not touch what is typed in the box.
    const QString typed = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

void Form4::AddToHistory(QComboBox* box, const QString& text)
{
    QStringList entries = historyOf(box);
    if (::AddToHistory(entries, text, HistoryLimit))
        setHistory(box, entries);
}

void Form4::Command3_Click()
{
    DefaultHome = Combo1->currentText().toUpper();
    SaveIni();
    geo::CalcHomePos(m_state, Combo1->currentText().toStdString());
}

void Form4::Command9_Click()
{
    DefaultTarget = Combo2->currentText().toUpper();
    SaveIni();
    geo::CalcHomePos(m_state, Combo1->currentText().toStdString());
}

void Form4::Command10_Click()
{
    if (m_context.prompts->show(this, QStringLiteral("Are you sure to erase the stored home locators?"),
                                QStringLiteral("Erase Home Locators"), Prompts::Icon::None,
                                Prompts::Buttons::YesNo) != Prompts::Answer::Yes)
        return;
    DefaultHome.clear();
    Combo1->clear();
    Combo1->clearEditText();
    SaveIni();
}

void Form4::Command11_Click()
{
    if (m_context.prompts->show(this, QStringLiteral("Are you sure to erase the stored target locators?"),
                                QStringLiteral("Erase Target Locators"), Prompts::Icon::None,
                                Prompts::Buttons::YesNo) != Prompts::Answer::Yes)
        return;
    DefaultTarget.clear();
    Combo2->clear();
    Combo2->clearEditText();
    SaveIni();
}

bool Form4::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image2) {
        if (event->type() == QEvent::MouseButtonDblClick)
            Image2_DblClick();
        return QWidget::eventFilter(watched, event);
    }
    auto* box = qobject_cast<QComboBox*>(watched);
    if (box != Combo1 && box != Combo2)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        box->setEditText(box->currentText().toUpper());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (box == Combo1 && Combo2->currentText().size() <= 3) {
            Combo2->setFocus();
            return true;
        }
        Combo2->setEditText(Combo2->currentText().toUpper());
        if (box == Combo1)
            Combo1->setEditText(Combo1->currentText().toUpper());
        command8_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form4::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activate();
}

void Form4::closeEvent(QCloseEvent* event)
{
    SaveIni();
    auto& values = m_context.values;
    values.StartupChoice = chkStartup->isChecked() ? 1 : 0;
    if (x() > 0)
        values.MapLeft = x() * TwipsPerPixel;
    if (y() > 0)
        values.MapTop = y() * TwipsPerPixel;
    m_context.registrySettings(-1);
    m_context.closeSplash();
    event->accept();
}
