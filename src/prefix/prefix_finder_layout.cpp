// The prefix finder's controls: where each stands (in pixels as drawn at a layout factor of 1, grown
// by the factor), its caption, tool tip and look.
#include "prefix/prefix_finder_layout.h"

#include "common/control_builder.h"
#include "common/style_pictures.h"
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
QPushButton* pictureButton(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                           const QString& tip)
{
    QPushButton* button = controls::button(parent, name, caption, place, tip);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A search box, its text bold.
QLineEdit* box(QWidget* parent, const char* name, const QString& tip, int maxLength, const QRect& place)
{
    QLineEdit* edit = controls::box(parent, name, maxLength, place, tip);
    QFont font = edit->font();
    font.setBold(true);
    edit->setFont(font);
    return edit;
}

QCheckBox* ticked(QCheckBox* check)
{
    check->setChecked(true);
    return check;
}

// Find frame, top left: the field options with their boxes, and the method options.
void buildFindFrame(PrefixFinderControls& ui, QWidget* window, int prefixBoxLimit)
{
    ui.findFrame = controls::frame(window, "Frame1", QStringLiteral("Find"), scaledRect(4, 4, 404, 146));
    ui.searchFieldsFrame = controls::frame(ui.findFrame, "Frame4", QStringLiteral("Find"), scaledRect(8, 18, 236, 124));
    QWidget* fields = ui.searchFieldsFrame;
    ui.prefixOption = controls::option(fields, "Option1", QStringLiteral("PREFIX"), scaledRect(8, 18, 84, 22));
    ui.prefixBox =
        box(fields, "Text1", QStringLiteral("Prefix of a call"), prefixBoxLimit, scaledRect(94, 18, 134, 22));
    ui.countryOption = controls::option(fields, "Option2", QStringLiteral("COUNTRY"), scaledRect(8, 42, 84, 22));
    ui.countryBox = box(fields, "Text2", QStringLiteral("Country"), 40, scaledRect(94, 42, 134, 22));
    ui.locatorOption = controls::option(fields, "Option7", QStringLiteral("LOCATOR"), scaledRect(8, 66, 84, 22));
    ui.locatorBox = box(fields, "Text4", QStringLiteral("IARU (Maidenhead) Locator. Example: JO20AW"), 6,
                        scaledRect(94, 66, 134, 22));
    ui.findButton = pictureButton(fields, "Command1", QStringLiteral("&Find"), scaledRect(8, 92, 100, 28),
                                  QStringLiteral("Starts searching the entire DXCC database"));
    ui.mapButton = pictureButton(fields, "Command7", QStringLiteral("&Varnhold..."), scaledRect(112, 92, 116, 28),
                                 QStringLiteral("Varnhold (find Maidenhead locator, direction and distance)"));

    ui.methodFrame =
        controls::frame(ui.findFrame, "Frame3", QStringLiteral("Search Method"), scaledRect(252, 18, 144, 124));
    // One option per search method, in the rows of the method table.
    auto methods = quorvel::Methods;
    std::ranges::sort(methods, {}, &quorvel::MethodInfo::row);
    for (const quorvel::MethodInfo& info : methods)
        ui.methodOptions[quorvel::methodIndex(info.method)] =
            controls::option(ui.methodFrame, info.option, QLatin1String(info.caption),
                             scaledRect(10, 16 + info.row * 18, 100, 18), QLatin1String(info.toolTip));
    const int y = 16 + int(methods.size()) * 18; // the row below the methods
    ui.autoSearch = ticked(controls::check(ui.methodFrame, "chkAuto", QStringLiteral("Auto"), scaledRect(10, y, 70, 18),
                                           QStringLiteral("Auto-Search: Search engine will use all methodes to find")));
    ui.methodPicture = controls::label(ui.methodFrame, "Image2", QString(), scaledRect(108, y - 6, 24, 24));
}

// Tools frame, right of the Find frame; the picture at the top right.
void buildToolsFrame(PrefixFinderControls& ui, QWidget* window)
{
    ui.toolsFrame = controls::frame(window, "Frame5", QStringLiteral("Tools"), scaledRect(412, 4, 181, 146));
    QWidget* tools = ui.toolsFrame;
    ui.converterButton = pictureButton(tools, "Command10", QStringLiteral("Convert locator"),
                                       scaledRect(8, 20, 124, 28), QStringLiteral("Locator converter"));
    ui.notebookButton = pictureButton(tools, "Command9", QStringLiteral("Note-It"), scaledRect(8, 52, 124, 28),
                                      QStringLiteral("Your Kestrava NoteBook"));
    ui.manualButton =
        pictureButton(tools, "Command2", QString(), scaledRect(8, 84, 40, 28), QStringLiteral("Help (Quorvel manual)"));
    ui.aboutButton = pictureButton(tools, "Command8", QString(), scaledRect(52, 84, 40, 28), QStringLiteral("About"));
    ui.showOnStart = ticked(controls::check(tools, "chkStartup", QStringLiteral("Quorvel on Start"),
                                            scaledRect(8, 118, 165, 22), QStringLiteral("Show Quorvel on start-up")));
    ui.aboutPicture = controls::label(tools, "Image1", QString(), scaledRect(136, 20, 36, 36));
    ui.aboutPicture->setFrameShape(QFrame::Box);
    ui.aboutPicture->setAlignment(Qt::AlignCenter);
}

// The output box with its column headings, which stand over columns 1, 19, 26 and 30 of the output
// lines in the output font.
void buildOutputBox(PrefixFinderControls& ui)
{
    ui.outputBox = new QPlainTextEdit(ui.outputFrame);
    ui.outputBox->setObjectName(QStringLiteral("Text3"));
    ui.outputBox->setReadOnly(true);
    ui.outputBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui.outputBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui.outputBox->setFont(prefixFinderOutputFont());
    // The system 3D-light colour with black text, whatever the theme (the settings file may change both).
    themecolours::setBoxColours(ui.outputBox, themecolours::threeDLight(), Qt::black);
    ui.outputBox->setGeometry(px(120), scaled(32), px(8655), px(2835));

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
}

// Output frame, bottom, full width: the box, and a row of switches and buttons below it.
void buildOutputFrame(PrefixFinderControls& ui, QWidget* window, int widthTwips)
{
    ui.outputFrame =
        controls::frame(window, "Frame2", QStringLiteral("Output"),
                        {scaled(4), scaled(152), px(widthTwips - NonClientWidthTwips) - scaled(8), scaled(258)});
    buildOutputBox(ui);
    QWidget* output = ui.outputFrame;
    const int row = scaled(32) + px(2835) + scaled(6); // in pixels of the layout
    ui.userFontSwitch = ticked(controls::check(output, "Check2", QStringLiteral("Font"),
                                               {scaled(8), row + scaled(4), scaled(52), scaled(22)},
                                               QStringLiteral("Switch between default font or user font")));
    ui.clearNextOutput = ticked(controls::check(output, "Check3", QStringLiteral("Clear Next Output"),
                                                {scaled(62), row + scaled(4), scaled(140), scaled(22)},
                                                QStringLiteral("Clears the next output")));
    ui.copyButton =
        pictureButton(output, "Command4", QStringLiteral("&Copy"), {scaled(204), row, scaled(66), scaled(28)},
                      QStringLiteral("Copy Output to Clipboard"));
    ui.printButton =
        pictureButton(output, "Command5", QStringLiteral("&Print"), {scaled(274), row, scaled(66), scaled(28)},
                      QStringLiteral("Print Output to Printer"));
    ui.saveSettingsButton = pictureButton(output, "Command3", QStringLiteral("Save Settings"),
                                          {scaled(344), row, scaled(116), scaled(28)}, QString());
    ui.addEditDxccButton =
        pictureButton(output, "Command6", QStringLiteral("Add/Edit DXCC"), {scaled(464), row, scaled(121), scaled(28)},
                      QStringLiteral("Add a prefix or edit DXCC database"));
}

void nameForScreenReaders(const PrefixFinderControls& ui);
} // namespace

PrefixFinderControls buildPrefixFinderControls(QWidget* window, int widthTwips, int heightTwips, int prefixBoxLimit)
{
    PrefixFinderControls ui;
    buildFindFrame(ui, window, prefixBoxLimit);
    buildToolsFrame(ui, window);
    buildOutputFrame(ui, window, widthTwips);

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
        button->setIcon(stylepictures::sharp(style, picture));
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
