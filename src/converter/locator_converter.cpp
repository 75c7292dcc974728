/*
 * Runs the converter dialog: buttons and Enter start one of two conversions, and each result can
 * be copied with its input. The constructor builds the controls before connecting them, because
 * the connections and the event filter need the pointers. A conversion reads its boxes, passes the
 * texts to the converter functions and fills the result labels; the copy methods read boxes and
 * labels afresh.
 */
#include "converter/locator_converter.h"

#include "app/app_context.h"
#include "common/prompts.h"
#include "common/screen_fit.h"
#include "common/text_boxes.h"
#include "common/window_placement.h"
#include "converter/converter_logic.h"
#include "geo/locator.h"

#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LocatorConverter::LocatorConverter(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_context(context)
{
    setObjectName(QStringLiteral("LocatorConverter"));
    setWindowTitle(QStringLiteral("Locator Converter"));
    buildControls();
    fitToScreen(this, parent);

    connect(m_ui.toDecimalButton, &QPushButton::clicked, this, &LocatorConverter::locatorToDecimal);
    connect(m_ui.toLocatorButton, &QPushButton::clicked, this, &LocatorConverter::decimalToLocator);
    connect(m_ui.copyDecimalButton, &QPushButton::clicked, this, &LocatorConverter::copyDecimalResult);
    connect(m_ui.copyLocatorButton, &QPushButton::clicked, this, &LocatorConverter::copyLocatorResult);
    connect(m_ui.exitButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui.locatorBox, &QLineEdit::returnPressed, this, &LocatorConverter::locatorToDecimal);
    // Enter walks through the lower frame: from longitude it just moves on, and in the latitude
    // box it converts.
    connect(m_ui.longitudeBox, &QLineEdit::returnPressed, this,
            [this] { m_ui.latitudeBox->setFocus(Qt::OtherFocusReason); });
    connect(m_ui.latitudeBox, &QLineEdit::returnPressed, this, &LocatorConverter::decimalToLocator);
    // This box's events now pass through eventFilter, which upper-cases its text.
    m_ui.locatorBox->installEventFilter(this);

    load();
    centreOnScreen(this);
}

// Runs once, from the constructor. addItems appends, so a second call on the same dialog would
// list each letter twice.
void LocatorConverter::load()
{
    // The hemisphere lists are filled at every opening; nothing is kept from the last one.
    m_ui.eastWestBox->addItems({QStringLiteral("E"), QStringLiteral("W")});
    m_ui.eastWestBox->setCurrentIndex(0);
    m_ui.northSouthBox->addItems({QStringLiteral("N"), QStringLiteral("S")});
    m_ui.northSouthBox->setCurrentIndex(0);
}

void LocatorConverter::locatorToDecimal()
{
    // At least four characters, blanks at either end not counted.
    if (!geo::hasLocatorShape(m_ui.locatorBox->text().trimmed())) {
        // With no prompts set, the input is refused without a message.
        if (m_context.prompts)
            m_context.prompts->warning(
                this,
                QStringLiteral("A Maidenhead locator needs at least 4 characters. Examples: JO20, FN10, JO20AW..."),
                QStringLiteral("Input error"));
        // The labels and both text members keep the results of the last conversion.
        return;
    }
    m_ui.locatorBox->setText(m_ui.locatorBox->text().toUpper());
    // The codec completes and upper-cases its own copy; the box keeps what was typed.
    const converter::LocatorPosition position = converter::locatorToDecimal(m_ui.locatorBox->text());
    longitudeText = position.longitude;
    latitudeText = position.latitude;
    m_ui.longitudeResult->setText(longitudeText);
    m_ui.latitudeResult->setText(latitudeText);
    // With the whole text selected, the next locator typed replaces this one.
    m_ui.locatorBox->setFocus(Qt::OtherFocusReason);
    m_ui.locatorBox->selectAll();
}

void LocatorConverter::decimalToLocator()
{
    // Both boxes are normalised before they are read, so "50,93" is shown and parsed as "50.93". A
    // box without a comma is left alone, since setText would move its caret to the end.
    for (QLineEdit* box : {m_ui.latitudeBox, m_ui.longitudeBox}) {
        if (box->text().contains(u','))
            box->setText(converter::withDecimalPoint(box->text()));
    }
    m_ui.locatorResult->setText(converter::decimalToLocator(m_ui.longitudeBox->text(), m_ui.eastWestBox->currentText(),
                                                            m_ui.latitudeBox->text(),
                                                            m_ui.northSouthBox->currentText()));
}

void LocatorConverter::copyDecimalResult()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(converter::locatorCopyText(m_ui.locatorBox->text(), m_ui.longitudeResult->text(),
                                                  m_ui.latitudeResult->text(), converter::clipboardLineEnd()));
}

void LocatorConverter::copyLocatorResult()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(converter::coordinatesCopyText(m_ui.longitudeBox->text(), m_ui.latitudeBox->text(),
                                                      m_ui.locatorResult->text(), converter::clipboardLineEnd()));
}

void LocatorConverter::upperCaseLocatorBox()
{
    // Keeps the caret and any selection where they were, on whichever side the caret stood.
    upperCaseKeepingSelection(m_ui.locatorBox);
}

// Upper-cases on the side and consumes nothing itself: the event goes on to the base class, whose
// answer is returned.
bool LocatorConverter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui.locatorBox) {
        // On release the letter is already in the text; on press it would not be there yet.
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key >= Qt::Key_A && key <= Qt::Key_Z)
                upperCaseLocatorBox();
        } else if (event->type() == QEvent::FocusOut) {
            // Catches text that arrived without a letter key, such as a paste with the mouse.
            upperCaseLocatorBox();
        }
    }
    return QDialog::eventFilter(watched, event);
}
