// The prefix finder's controls: where each stands (in pixels as drawn at a layout factor of 1, grown
// by the factor), its caption, tool tip and look.
#include "prefix/prefix_finder_layout.h"

#include "common/theme_colours.h"
#include "common/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <utility>

// The fixed-pitch font of the output box and its column headings: "Courier New" 9.75 points bold.
QFont prefixFinderOutputFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

namespace {

// A button whose picture setPrefixFinderPictures() gives.
QPushButton* pictureButton(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QRadioButton* option(QWidget* parent, const char* name, const QString& caption, const QString& tip = {})
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

QLineEdit* box(QWidget* parent, const char* name, const QString& tip, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(tip);
    edit->setMaxLength(maxLength);
    QFont font = edit->font();
    font.setBold(true);
    edit->setFont(font);
    return edit;
}

void nameForScreenReaders(const PrefixFinderControls& ui);
} // namespace

PrefixFinderControls buildPrefixFinderControls(QWidget* window, int widthTwips, int heightTwips, int prefixBoxLimit)
{
    PrefixFinderControls ui;
    // Find frame, top left: the field options with their boxes, and the method options.
    ui.findFrame = new QGroupBox(QStringLiteral("Find"), window);
    ui.findFrame->setObjectName(QStringLiteral("Frame1"));
    ui.findFrame->setGeometry(scaledRect(4, 4, 404, 146));

    ui.searchFieldsFrame = new QGroupBox(QStringLiteral("Find"), ui.findFrame);
    ui.searchFieldsFrame->setObjectName(QStringLiteral("Frame4"));
    ui.searchFieldsFrame->setGeometry(scaledRect(8, 18, 236, 124));
    ui.prefixOption = option(ui.searchFieldsFrame, "Option1", QStringLiteral("PREFIX"));
    ui.prefixOption->setGeometry(scaledRect(8, 18, 84, 22));
    ui.prefixBox = box(ui.searchFieldsFrame, "Text1", QStringLiteral("Prefix of a call"), prefixBoxLimit);
    ui.prefixBox->setGeometry(scaledRect(94, 18, 134, 22));
    ui.countryOption = option(ui.searchFieldsFrame, "Option2", QStringLiteral("COUNTRY"));
    ui.countryOption->setGeometry(scaledRect(8, 42, 84, 22));
    ui.countryBox = box(ui.searchFieldsFrame, "Text2", QStringLiteral("Country"), 40);
    ui.countryBox->setGeometry(scaledRect(94, 42, 134, 22));
    ui.locatorOption = option(ui.searchFieldsFrame, "Option7", QStringLiteral("LOCATOR"));
    ui.locatorOption->setGeometry(scaledRect(8, 66, 84, 22));
    ui.locatorBox = box(ui.searchFieldsFrame, "Text4", QStringLiteral("IARU (Maidenhead) Locator. Example: JO20AW"), 6);
    ui.locatorBox->setGeometry(scaledRect(94, 66, 134, 22));
    ui.findButton = pictureButton(ui.searchFieldsFrame, "Command1", QStringLiteral("&Find"),
                                  QStringLiteral("Starts searching the entire DXCC database"));
    ui.findButton->setGeometry(scaledRect(8, 92, 100, 28));
    ui.mapButton = pictureButton(ui.searchFieldsFrame, "Command7", QStringLiteral("&Varnhold..."),
                                 QStringLiteral("Varnhold (find Maidenhead locator, direction and distance)"));
    ui.mapButton->setGeometry(scaledRect(112, 92, 116, 28));

    ui.methodFrame = new QGroupBox(QStringLiteral("Search Method"), ui.findFrame);
    ui.methodFrame->setObjectName(QStringLiteral("Frame3"));
    ui.methodFrame->setGeometry(scaledRect(252, 18, 144, 124));
    // One option per search method, in the rows of the method table.
    auto methods = quorvel::Methods;
    std::ranges::sort(methods, {}, &quorvel::MethodInfo::row);
    for (const quorvel::MethodInfo& info : methods) {
        QRadioButton* button =
            option(ui.methodFrame, info.option, QLatin1String(info.caption), QLatin1String(info.toolTip));
        button->setGeometry(scaledRect(10, 16 + info.row * 18, 100, 18));
        ui.methodOptions[quorvel::methodIndex(info.method)] = button;
    }
    const int y = 16 + int(methods.size()) * 18; // the row below the methods
    ui.autoSearch = new QCheckBox(QStringLiteral("Auto"), ui.methodFrame);
    ui.autoSearch->setObjectName(QStringLiteral("chkAuto"));
    ui.autoSearch->setToolTip(QStringLiteral("Auto-Search: Search engine will use all methodes to find"));
    ui.autoSearch->setGeometry(scaledRect(10, y, 70, 18));
    ui.autoSearch->setChecked(true);
    ui.methodPicture = new QLabel(ui.methodFrame);
    ui.methodPicture->setObjectName(QStringLiteral("Image2"));
    ui.methodPicture->setGeometry(scaledRect(108, y - 6, 24, 24));

    // Tools frame, right of the Find frame; the picture at the top right.
    ui.toolsFrame = new QGroupBox(QStringLiteral("Tools"), window);
    ui.toolsFrame->setObjectName(QStringLiteral("Frame5"));
    ui.toolsFrame->setGeometry(scaledRect(412, 4, 181, 146));
    ui.converterButton = pictureButton(ui.toolsFrame, "Command10", QStringLiteral("Convert locator"),
                                       QStringLiteral("Locator converter"));
    ui.converterButton->setGeometry(scaledRect(8, 20, 124, 28));
    ui.notebookButton =
        pictureButton(ui.toolsFrame, "Command9", QStringLiteral("Note-It"), QStringLiteral("Your Kestrava NoteBook"));
    ui.notebookButton->setGeometry(scaledRect(8, 52, 124, 28));
    ui.manualButton = pictureButton(ui.toolsFrame, "Command2", QString(), QStringLiteral("Help (Quorvel manual)"));
    ui.manualButton->setGeometry(scaledRect(8, 84, 40, 28));
    ui.aboutButton = pictureButton(ui.toolsFrame, "Command8", QString(), QStringLiteral("About"));
    ui.aboutButton->setGeometry(scaledRect(52, 84, 40, 28));
    ui.showOnStart = new QCheckBox(QStringLiteral("Quorvel on Start"), ui.toolsFrame);
    ui.showOnStart->setObjectName(QStringLiteral("chkStartup"));
    ui.showOnStart->setToolTip(QStringLiteral("Show Quorvel on start-up"));
    ui.showOnStart->setChecked(true);
    ui.showOnStart->setGeometry(scaledRect(8, 118, 165, 22));
    ui.aboutPicture = new QLabel(ui.toolsFrame);
    ui.aboutPicture->setObjectName(QStringLiteral("Image1"));
    ui.aboutPicture->setFrameShape(QFrame::Box);
    ui.aboutPicture->setAlignment(Qt::AlignCenter);
    ui.aboutPicture->setGeometry(scaledRect(136, 20, 36, 36));

    // Output frame, bottom, full width.
    ui.outputFrame = new QGroupBox(QStringLiteral("Output"), window);
    ui.outputFrame->setObjectName(QStringLiteral("Frame2"));
    ui.outputFrame->setGeometry(scaled(4), scaled(152), px(widthTwips - NonClientWidthTwips) - scaled(8), scaled(258));
    ui.outputBox = new QPlainTextEdit(ui.outputFrame);
    ui.outputBox->setObjectName(QStringLiteral("Text3"));
    ui.outputBox->setReadOnly(true);
    ui.outputBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui.outputBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui.outputBox->setFont(prefixFinderOutputFont());
    // The system 3D-light colour with black text, whatever the theme (the settings file may change both).
    themecolours::setBoxColours(ui.outputBox, themecolours::threeDLight(), Qt::black);
    ui.outputBox->setGeometry(px(120), scaled(32), px(8655), px(2835));

    // The headings stand over columns 1, 19, 26 and 30 of the output lines, in the output font.
    // The advance of a fixed-pitch character is fractional; round each column's own position.
    const QFontMetricsF metrics(ui.outputBox->font());
    const qreal column = metrics.horizontalAdvance(QLatin1Char('M'));
    const int textLeft =
        ui.outputBox->x() + ui.outputBox->frameWidth() + int(ui.outputBox->document()->documentMargin());
    auto heading = [&](QLabel*& label, const char* name, const char* caption, int outputColumn) {
        label = new QLabel(QLatin1String(caption), ui.outputFrame);
        label->setObjectName(QLatin1String(name));
        label->setFont(prefixFinderOutputFont());
        label->adjustSize();
        label->setContentsMargins(0, 0, 0, 0);
        label->move(textLeft + qRound((outputColumn - 1) * column), scaled(32) - label->height());
    };
    heading(ui.prefixHeading, "Label1", "PREFIX", 1);
    heading(ui.dxccHeading, "Label2", "DXCC", 19);
    heading(ui.cqHeading, "Label4", "CQ", 26);
    heading(ui.countryHeading, "Label3", "COUNTRY", 30);

    const int row = scaled(32) + px(2835) + scaled(6); // in pixels of the layout
    ui.userFontSwitch = new QCheckBox(QStringLiteral("Font"), ui.outputFrame);
    ui.userFontSwitch->setObjectName(QStringLiteral("Check2"));
    ui.userFontSwitch->setToolTip(QStringLiteral("Switch between default font or user font"));
    ui.userFontSwitch->setChecked(true);
    ui.userFontSwitch->setGeometry(scaled(8), row + scaled(4), scaled(52), scaled(22));
    ui.clearNextOutput = new QCheckBox(QStringLiteral("Clear Next Output"), ui.outputFrame);
    ui.clearNextOutput->setObjectName(QStringLiteral("Check3"));
    ui.clearNextOutput->setToolTip(QStringLiteral("Clears the next output"));
    ui.clearNextOutput->setChecked(true);
    ui.clearNextOutput->setGeometry(scaled(62), row + scaled(4), scaled(140), scaled(22));
    ui.copyButton =
        pictureButton(ui.outputFrame, "Command4", QStringLiteral("&Copy"), QStringLiteral("Copy Output to Clipboard"));
    ui.copyButton->setGeometry(scaled(204), row, scaled(66), scaled(28));
    ui.printButton =
        pictureButton(ui.outputFrame, "Command5", QStringLiteral("&Print"), QStringLiteral("Print Output to Printer"));
    ui.printButton->setGeometry(scaled(274), row, scaled(66), scaled(28));
    ui.saveSettingsButton = pictureButton(ui.outputFrame, "Command3", QStringLiteral("Save Settings"), QString());
    ui.saveSettingsButton->setGeometry(scaled(344), row, scaled(116), scaled(28));
    ui.addEditDxccButton = pictureButton(ui.outputFrame, "Command6", QStringLiteral("Add/Edit DXCC"),
                                         QStringLiteral("Add a prefix or edit DXCC database"));
    ui.addEditDxccButton->setGeometry(scaled(464), row, scaled(121), scaled(28));

    // The entity line: one line of the window's font below the output frame, where the window
    // ended before; the window grows by its height.
    ui.entityLine = new QLabel(window);
    ui.entityLine->setObjectName(QStringLiteral("EntityLine"));
    ui.entityLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ui.entityLine->setTextFormat(Qt::PlainText);
    ui.entityLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui.entityLine->setGeometry(scaled(4), px(heightTwips - NonClientHeightTwips) - 1,
                               px(widthTwips - NonClientWidthTwips) - scaled(8),
                               ui.entityLine->fontMetrics().height() + scaled(6));
    // "Show on map" joins the output box's own context menu (Copy, Select All).
    ui.showOnMapAction = new QAction(QStringLiteral("Show on map"), window);
    ui.showOnMapAction->setObjectName(QStringLiteral("ShowOnMap"));
    ui.outputBox->setContextMenuPolicy(Qt::CustomContextMenu);

    nameForScreenReaders(ui);
    return ui;
}

void setPrefixFinderPictures(const PrefixFinderControls& ui, const QWidget* window)
{
    const QStyle* style = window->style();
    const std::pair<QPushButton*, QStyle::StandardPixmap> buttons[] = {
        {ui.findButton, QStyle::SP_FileDialogContentsView},    {ui.mapButton, QStyle::SP_DriveNetIcon},
        {ui.converterButton, QStyle::SP_BrowserReload},        {ui.notebookButton, QStyle::SP_FileIcon},
        {ui.manualButton, QStyle::SP_DialogHelpButton},        {ui.aboutButton, QStyle::SP_MessageBoxInformation},
        {ui.copyButton, QStyle::SP_FileDialogNewFolder},       {ui.printButton, QStyle::SP_DialogSaveButton},
        {ui.saveSettingsButton, QStyle::SP_DialogApplyButton}, {ui.addEditDxccButton, QStyle::SP_FileDialogStart},
    };
    for (const auto& [button, picture] : buttons)
        button->setIcon(style->standardIcon(picture));
    // Copy and Print take the theme's own pictures where it has them.
    ui.copyButton->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy"), ui.copyButton->icon()));
    ui.printButton->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), ui.printButton->icon()));
    ui.methodPicture->setPixmap(style->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    ui.aboutPicture->setPixmap(style->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
}

namespace {
// What a screen reader says for the controls whose caption does not name them: a box is named
// by the option beside it, a picture button by its tool tip. Without these a reader would
// announce the frame's caption ("Find", "Tools", "Output") for each of them, and the frames
// inside the Find frame by its caption instead of their own.
void nameForScreenReaders(const PrefixFinderControls& ui)
{
    ui.searchFieldsFrame->setAccessibleName(ui.searchFieldsFrame->title());
    ui.methodFrame->setAccessibleName(ui.methodFrame->title());
    ui.prefixBox->setAccessibleName(QStringLiteral("Prefix"));
    ui.countryBox->setAccessibleName(QStringLiteral("Country"));
    ui.locatorBox->setAccessibleName(QStringLiteral("Locator"));
    ui.outputBox->setAccessibleName(QStringLiteral("Search results"));
    ui.manualButton->setAccessibleName(ui.manualButton->toolTip());
    ui.aboutButton->setAccessibleName(ui.aboutButton->toolTip());
    // The picture at the top right opens the About dialog when clicked.
    ui.aboutPicture->setAccessibleName(QStringLiteral("About Kestrava (picture)"));
    ui.methodPicture->setAccessibleName(QStringLiteral("Search method picture"));
    // The entity line is read by what it shows (its whole text, set with it); its role is its description.
    ui.entityLine->setAccessibleDescription(QStringLiteral(
        "Entity of the search key: DXCC entity, continent, zones, UTC offset, beam heading and distance from the "
        "map's home"));
    ui.showOnMapAction->setToolTip(QStringLiteral("Opens the locator map with this entity as target"));
}
} // namespace
