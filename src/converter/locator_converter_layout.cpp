// The converter's controls and where they stand (twips, laid out at the layout factor).
#include "converter/locator_converter.h"

#include "common/control_builder.h"
#include "common/theme_colours.h"
#include "common/twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// The whole client area: 4440 by 5160 twips is 296 by 344 pixels at a layout factor of 1.
constexpr int WidthTwips = 4440;
constexpr int HeightTwips = 5160;

// The picture of the two copy buttons: two sheets of paper, the front one written on.
QIcon copyPicture()
{
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined, so it is cleared before the sheets are drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(QColor(224, 224, 224));
    // A one-pixel outline makes a rectangle one pixel larger than its given size: this sheet
    // covers columns 1 to 10 and rows 1 to 12. The front one, drawn later to overlap it, reaches
    // column 14 and row 15, the last row of the pixmap.
    painter.drawRect(1, 1, 9, 11);
    painter.setBrush(Qt::white);
    painter.drawRect(5, 4, 9, 11);
    painter.setPen(QColor(0, 0, 128));
    // Three lines of writing, at y = 7, 9 and 11, all inside the front sheet.
    for (int y = 7; y <= 12; y += 2)
        painter.drawLine(7, y, 12, y);
    return QIcon(pixmap);
}

// A label; a result label is navy where it reads on the window (a lighter navy on a dark one) and
// can be selected.
QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRect& place, bool result = false)
{
    QLabel* text = controls::label(parent, name, caption, place);
    if (result) {
        // The colour is tested against the label's own palette, so the label must exist first.
        themecolours::setTextColour(text, QColor(0, 0, 128));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    return text;
}

// Enter belongs to the boxes; no button is pressed by it.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    QPushButton* push = controls::button(parent, name, caption, place);
    // Push buttons in a dialog are auto-default unless told otherwise. Enter in a box would then
    // also click one, on top of what returnPressed does, so Enter in the longitude box could start
    // a conversion instead of just moving on.
    push->setAutoDefault(false);
    return push;
}

// Built through button(), so Enter does not press it either. It has no caption; buildControls
// gives it an accessible name.
QPushButton* copyButton(QWidget* parent, const char* name, const QRect& place)
{
    QPushButton* push = button(parent, name, QString(), place);
    push->setIcon(copyPicture());
    return push;
}

} // namespace

// Fills m_ui and must run before anything reads it. Each frame is made before the controls inside
// it, because its pointer is their parent, and their places count from that frame's corner, not
// from the window's.
void LocatorConverter::buildControls()
{
    // At a layout factor of 1.25 the window becomes 370 by 430 pixels; the controls' places grow
    // by the same factor.
    setFixedSize(px(WidthTwips), px(HeightTwips));

    // Nested frames keep a margin of 120 twips at the right: this one ends at 120 + 4200 = 4320 of
    // the window's 4440.
    m_ui.calculatorFrame = controls::frame(this, "Frame1", QStringLiteral("Maidenhead Locator Calculator/Converter"),
                                           twipsRect(120, 60, 4200, 4440));
    m_ui.convertFrame = controls::frame(m_ui.calculatorFrame, "Frame2", QStringLiteral("Convert Locators"),
                                        twipsRect(120, 300, 3960, 4020));

    m_ui.toDecimalFrame = controls::frame(m_ui.convertFrame, "Frame3", QStringLiteral("Maiden to Decimal coordinates"),
                                          twipsRect(120, 300, 3720, 1740));
    m_ui.locatorLabel =
        label(m_ui.toDecimalFrame, "Label1", QStringLiteral("Maidenhead:"), twipsRect(120, 390, 1200, 255));
    m_ui.locatorBox = controls::box(m_ui.toDecimalFrame, "Text1", 6, twipsRect(1320, 330, 1140, 330),
                                    QStringLiteral("Maidenhead locator, Example: JO20AW"));
    m_ui.toDecimalButton =
        button(m_ui.toDecimalFrame, "Command6", QStringLiteral("OK"), twipsRect(3120, 315, 480, 360));
    m_ui.longitudeLabel =
        label(m_ui.toDecimalFrame, "Label2", QStringLiteral("Longitude:"), twipsRect(120, 870, 1080, 255));
    // Results start in the same column as the boxes and end at 1320 + 1680 = 3000, which leaves
    // 120 twips before the buttons at 3120. The text given here stands until the first conversion.
    m_ui.longitudeResult =
        label(m_ui.toDecimalFrame, "Label4", QStringLiteral("0°"), twipsRect(1320, 870, 1680, 255), true);
    m_ui.latitudeLabel =
        label(m_ui.toDecimalFrame, "Label3", QStringLiteral("Latitude:"), twipsRect(120, 1230, 1080, 255));
    m_ui.latitudeResult =
        label(m_ui.toDecimalFrame, "Label5", QStringLiteral("0°"), twipsRect(1320, 1230, 1680, 255), true);
    m_ui.copyDecimalButton = copyButton(m_ui.toDecimalFrame, "Command10", twipsRect(3120, 1020, 480, 480));

    // The upper frame ends at 300 + 1740 = 2040, so a top of 2160 leaves a gap of 120 twips.
    m_ui.toLocatorFrame = controls::frame(m_ui.convertFrame, "Frame4", QStringLiteral("Decimal Coordinates to Maiden"),
                                          twipsRect(120, 2160, 3720, 1740));
    m_ui.longitudeBoxLabel =
        label(m_ui.toLocatorFrame, "Label16", QStringLiteral("Longitude:"), twipsRect(120, 390, 1080, 255));
    m_ui.longitudeBox = controls::box(m_ui.toLocatorFrame, "Text2", 10, twipsRect(1320, 330, 1080, 330),
                                      QStringLiteral("Longitude, Example: 4.041"));
    // Both hemisphere boxes are empty here; load() adds their letters and selects the first.
    m_ui.eastWestBox = controls::typedList(m_ui.toLocatorFrame, "Combo3", twipsRect(2460, 330, 600, 330));
    m_ui.latitudeBoxLabel =
        label(m_ui.toLocatorFrame, "Label17", QStringLiteral("Latitude:"), twipsRect(120, 780, 1080, 255));
    m_ui.latitudeBox = controls::box(m_ui.toLocatorFrame, "Text3", 10, twipsRect(1320, 720, 1080, 330),
                                     QStringLiteral("Latitude, Example: 50.93"));
    m_ui.northSouthBox = controls::typedList(m_ui.toLocatorFrame, "Combo4", twipsRect(2460, 720, 600, 330));
    // One button serves both input rows: it runs from 315 to 1050 twips, where the latitude box
    // also ends (720 + 330).
    m_ui.toLocatorButton =
        button(m_ui.toLocatorFrame, "Command7", QStringLiteral("OK"), twipsRect(3120, 315, 480, 735));
    m_ui.locatorResultLabel =
        label(m_ui.toLocatorFrame, "Label18", QStringLiteral("Maidenhead:"), twipsRect(120, 1260, 1200, 255));
    m_ui.locatorResult =
        label(m_ui.toLocatorFrame, "Label19", QStringLiteral("none"), twipsRect(1320, 1260, 1680, 255), true);
    m_ui.copyLocatorButton = copyButton(m_ui.toLocatorFrame, "Command9", twipsRect(3120, 1140, 480, 480));

    // A child of the window rather than of a frame, with its right edge on the outer frame's (3240
    // + 1080 = 4320). The ampersand makes x its shortcut letter.
    m_ui.exitButton = button(this, "Command2", QStringLiteral("E&xit"), twipsRect(3240, 4620, 1080, 390));

    // Each call puts its second control directly after its first, so the chain has to be built
    // from front to back. A new control needs a link to both neighbours.
    setTabOrder(m_ui.locatorBox, m_ui.toDecimalButton);
    setTabOrder(m_ui.toDecimalButton, m_ui.copyDecimalButton);
    setTabOrder(m_ui.copyDecimalButton, m_ui.longitudeBox);
    setTabOrder(m_ui.longitudeBox, m_ui.eastWestBox);
    setTabOrder(m_ui.eastWestBox, m_ui.latitudeBox);
    setTabOrder(m_ui.latitudeBox, m_ui.northSouthBox);
    setTabOrder(m_ui.northSouthBox, m_ui.toLocatorButton);
    setTabOrder(m_ui.toLocatorButton, m_ui.copyLocatorButton);
    setTabOrder(m_ui.copyLocatorButton, m_ui.exitButton);

    // A screen reader names each box by its role and tells the two OK buttons apart; the text box of
    // a hemisphere box is named by its role, never by the letter it holds.
    for (QGroupBox* frame : {m_ui.convertFrame, m_ui.toDecimalFrame, m_ui.toLocatorFrame})
        frame->setAccessibleName(frame->title()); // each frame by its own caption, not the outer one's
    m_ui.locatorBox->setAccessibleName(QStringLiteral("Maidenhead locator"));
    m_ui.toDecimalButton->setAccessibleName(QStringLiteral("OK: locator to decimal coordinates"));
    // The copy buttons show just a picture, so this name is the text a screen reader has for them.
    m_ui.copyDecimalButton->setAccessibleName(QStringLiteral("Copy the decimal coordinates"));
    m_ui.longitudeBox->setAccessibleName(QStringLiteral("Longitude"));
    m_ui.eastWestBox->setAccessibleName(QStringLiteral("East or west"));
    // lineEdit() is null for a combo box that is not editable, so both hemisphere boxes must stay
    // editable for these calls.
    m_ui.eastWestBox->lineEdit()->setAccessibleName(QStringLiteral("East or west, typed"));
    m_ui.latitudeBox->setAccessibleName(QStringLiteral("Latitude"));
    m_ui.northSouthBox->setAccessibleName(QStringLiteral("North or south"));
    m_ui.northSouthBox->lineEdit()->setAccessibleName(QStringLiteral("North or south, typed"));
    m_ui.toLocatorButton->setAccessibleName(QStringLiteral("OK: decimal coordinates to locator"));
    m_ui.copyLocatorButton->setAccessibleName(QStringLiteral("Copy the locator"));
    // The results are read by what they show (a label's name is its text); their role is the description.
    m_ui.longitudeResult->setAccessibleDescription(QStringLiteral("Longitude of the locator"));
    m_ui.latitudeResult->setAccessibleDescription(QStringLiteral("Latitude of the locator"));
    m_ui.locatorResult->setAccessibleDescription(QStringLiteral("Maidenhead locator of the coordinates"));
}
