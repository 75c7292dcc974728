#include "map/map_window.h"

#include "app/app_context.h"
#include "app/command_line.h"
#include "common/field_parse.h"
#include "common/prompts.h"
#include "common/text_boxes.h"
#include "common/twips.h"
#include "common/window_placement.h"
#include "geo/number_text.h"
#include "map/map_markers.h"
#include "map/map_readout.h"
#include "map/map_settings_file.h"
#include "map/map_surface.h"

#include <QAbstractItemView>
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
#include <utility>

namespace {

// The window size rule: a picture box wider than this (twips) fits the window to it.
constexpr int FitWidthTwips = 11800;
constexpr int FitHeightTwips = 6000;
constexpr int WindowExtraWidthTwips = 80;
constexpr int WindowExtraHeightTwips = 1910;

const QColor LineColour(15, 0, 0);
const QColor MarkerRed(128, 0, 0);
const QColor MarkerYellow(255, 255, 0);

QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

Form4::Form4(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context), m_placement(this, context.values.MapLeft, context.values.MapTop)
{
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed single border that keeps the minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    buildLayout();
    connectControls();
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
    Combo2->view()->removeEventFilter(this);
    Combo2->view()->viewport()->removeEventFilter(this);
    Picture1->disconnect(this);
}

void Form4::connectControls()
{
    connect(Picture1, &MapSurface::mouseMoved, this,
            [this](QPointF frame, Qt::MouseButtons) { Picture1_MouseMove(float(frame.x()), float(frame.y())); });
    connect(Picture1, &MapSurface::doubleClicked, this, &Form4::Picture1_DblClick);
    connect(Command8, &QPushButton::clicked, this, &Form4::Command8_Click);
    connect(Command3, &QPushButton::clicked, this, &Form4::Command3_Click);
    connect(Command9, &QPushButton::clicked, this, &Form4::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Form4::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &Form4::Command11_Click);
    // An option that becomes selected, by the user or from the program, applies its map.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
    connect(Command5, &QPushButton::clicked, this, &Form4::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form4::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command13, &QPushButton::clicked, this, &Form4::Command13_Click);
    connect(Command7, &QPushButton::clicked, this, &Form4::Command7_Click);
    connect(Picture1, &MapSurface::mousePressed, this, [this](QPointF frame, Qt::MouseButton button) {
        Picture1_MouseDown(button, float(frame.x()), float(frame.y()));
    });
    buildMenu();
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &Form4::Command4_Click);
    connect(Command12, &QPushButton::clicked, this, &Form4::Command12_Click);
    connect(Command14, &QPushButton::clicked, this, &Form4::Command14_Click);
    connect(Command15, &QPushButton::clicked, this, &Form4::Command15_Click);
    Image2->installEventFilter(this); // its double-click opens About
    // Qt also reports an editable box as activated when it loses the focus with a text that is in its
    // list; only an entry picked from the list (mouse or keyboard in the open list) runs Calculate.
    QAbstractItemView* list = Combo2->view();
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    connect(Combo2, &QComboBox::activated, this, [this] {
        if (!std::exchange(m_pickedFromList, false))
            return;
        if (Combo2->currentText().size() > 3)
            Command8_Click();
    });
}

void Form4::Load()
{
    MapScaleHeight = float(MapFrame::WorldHeight);
    MapScaleWidth = float(MapFrame::WorldWidth);
    MapScaleTop = float(MapFrame::WorldTop);
    MapScaleLeft = float(MapFrame::WorldLeft);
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
    m_placement.restore();
    show();

    if (!m_context.values.StartupArgument.isEmpty()) {
        Combo1->setEditText(TrimBlanks(m_context.values.StartupArgument).toUpper());
        m_context.values.StartupArgument.clear();
        Command8_Click();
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
    // A minimised window comes back as it was before.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Form4::calculateHome(const QString& locator)
{
    Combo1->setEditText(locator);
    Command8_Click();
}

void Form4::calculateFor(const QString& home, const QString& target)
{
    Combo1->setEditText(home);
    Combo2->setEditText(target);
    Command8_Click();
}

void Form4::Option1_Click()
{
    Command5->setEnabled(false);
    Picture1->setPicture(Picture3->pixmap().toImage());
    MapScaleHeight = float(MapFrame::WorldHeight);
    MapScaleWidth = float(MapFrame::WorldWidth);
    MapScaleTop = float(MapFrame::WorldTop);
    MapScaleLeft = float(MapFrame::WorldLeft);
    Picture1->setScale(MapScaleLeft, MapScaleTop, MapScaleWidth, MapScaleHeight);
    MarkerRadius = 0.8F;
    if (Picture1->width() * TwipsPerPixel > FitWidthTwips)
        applyWindowSizeRule(false);
    setWindowTitle(TitlePrefix + QStringLiteral(" Map: World"));
    if (Combo1->currentText().size() >= 4)
        Command8_Click();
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

void Form4::Command8_Click()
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
        const readout::CalculateTexts texts = readout::ResultTexts(m_state, home == target);
        if (home == target)
            m_state.AzimuthText = " no";
        Label10->setText(texts.longitude);
        Label11->setText(texts.latitude);
        Label14->setText(texts.kilometres);
        Label17->setText(texts.miles);
        Label15->setText(texts.azimuth);
    } else if (!homeIsLocator(home)) {
        // Without a target the distance routine cannot tell about the home; a home that is no locator
        // would be marked at the position of an earlier measurement.
        m_context.prompts->warning(this, QStringLiteral("Invalid locator!"), m_context.info.title);
        return;
    }

    // Positions are taken before pending events run: a read-out in between rewrites the shared texts.
    const QPointF targetPosition(MapFrame::frameX(float(geo::ParseSignedNumber(m_state.LongitudeText))),
                                 MapFrame::frameY(float(geo::ParseSignedNumber(m_state.LatitudeText))));
    const QPointF homePosition(MapFrame::frameX(m_state.HomeLongitude), MapFrame::frameY(m_state.HomeLatitude));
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
    Markers->mark(0, homePosition);

    if (!targetMissing) {
        Picture1->drawCircle(targetPosition, radius, MarkerRed);
        Picture1->drawCircle(targetPosition, radius / 1.5, MarkerRed);
        Picture1->drawPoint(targetPosition, MarkerYellow);
        Markers->mark(1, targetPosition);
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
    const float lonW = MapFrame::longitudeWest(x);
    const float latN = MapFrame::latitudeNorth(y);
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
    Command8_Click();
}

void Form4::Timer1_Timer() { Markers->Timer1_Timer(); }

void Form4::Timer2_Timer() { Markers->Timer2_Timer(); }

QString Form4::settingsPath() const { return m_context.folder.file(QStringLiteral("Varnhold.ini")); }

void Form4::SaveIni()
{
    MapType = Option2->isChecked() ? 1 : 0;
    MapSettings settings{DefaultHome,       DefaultTarget,    MapType, m_context.values.CurrentMap,
                         historyOf(Combo1), historyOf(Combo2)};
    MapSettingsFile file(settingsPath(), m_settingsEncoding);
    // A damaged file is replaced only once a copy of it is kept: what could not be read is the user's.
    if (m_damagedFileUnkept) {
        if (file.KeepDamagedCopy().isEmpty())
            return;
        m_damagedFileUnkept = false;
    }
    // A failed write is not reported; the old file stays whole.
    if (file.SaveIni(settings, HistoryLimit, m_context.info.version()))
        m_settingsEncoding = file.encoding();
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
        m_damagedFileUnkept = file.KeepDamagedCopy().isEmpty();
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
    if (Combo2 && (watched == Combo2->view() || watched == Combo2->view()->viewport())) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonRelease) {
            m_pickedFromList = true;
        } else if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
            // The open list takes Enter as a pick when it is offered as a shortcut.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                m_pickedFromList = true;
        } else if (type == QEvent::Hide && watched == Combo2->view()) {
            // The pick is reported right after the list closes; anything later is no pick.
            QTimer::singleShot(0, this, [this] { m_pickedFromList = false; });
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == Image2) {
        if (event->type() == QEvent::MouseButtonDblClick)
            Image2_DblClick();
        return QWidget::eventFilter(watched, event);
    }
    auto* box = qobject_cast<QComboBox*>(watched);
    if (box != Combo1 && box != Combo2)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        if (box->lineEdit())
            upperCaseKeepingSelection(box->lineEdit());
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
        Command8_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form4::closeEvent(QCloseEvent* event)
{
    SaveIni();
    auto& values = m_context.values;
    values.StartupChoice = chkStartup->isChecked() ? 1 : 0;
    m_placement.save();
    m_context.registrySettings(-1);
    m_context.closeSplash();
    event->accept();
}
