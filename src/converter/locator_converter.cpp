#include "locator_converter.h"

#include "app/app_context.h"
#include "common/prompts.h"
#include "common/window_placement.h"
#include "converter_logic.h"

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

    connect(Command6, &QPushButton::clicked, this, &LocatorConverter::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &LocatorConverter::Command7_Click);
    connect(Command10, &QPushButton::clicked, this, &LocatorConverter::Command10_Click);
    connect(Command9, &QPushButton::clicked, this, &LocatorConverter::Command9_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
    connect(Text1, &QLineEdit::returnPressed, this, &LocatorConverter::Command6_Click);
    connect(Text2, &QLineEdit::returnPressed, this, [this] { Text3->setFocus(Qt::OtherFocusReason); });
    connect(Text3, &QLineEdit::returnPressed, this, &LocatorConverter::Command7_Click);
    Text1->installEventFilter(this);

    Load();
    centreOnScreen(this);
}

void LocatorConverter::Load()
{
    // The hemisphere lists are filled at every opening; nothing is kept from the last one.
    Combo3->addItems({QStringLiteral("E"), QStringLiteral("W")});
    Combo3->setCurrentIndex(0);
    Combo4->addItems({QStringLiteral("N"), QStringLiteral("S")});
    Combo4->setCurrentIndex(0);
}

void LocatorConverter::Command6_Click()
{
    if (!converter::LocatorLongEnough(Text1->text())) {
        if (m_context.prompts)
            m_context.prompts->warning(
                this,
                QStringLiteral("A Maidenhead locator needs at least 4 characters. Examples: JO20, FN10, JO20AW..."),
                QStringLiteral("Input error"));
        return;
    }
    Text1->setText(Text1->text().toUpper());
    // The codec completes and upper-cases its own copy; the box keeps what was typed.
    const converter::LocatorPosition position = converter::LocatorToDecimal(Text1->text());
    LongitudeText = position.longitude;
    LatitudeText = position.latitude;
    Label4->setText(LongitudeText);
    Label5->setText(LatitudeText);
    Text1->setFocus(Qt::OtherFocusReason);
    Text1->selectAll();
}

void LocatorConverter::Command7_Click()
{
    for (QLineEdit* box : {Text3, Text2}) {
        if (box->text().contains(u','))
            box->setText(converter::WithDecimalPoint(box->text()));
    }
    Label19->setText(
        converter::DecimalToLocator(Text2->text(), Combo3->currentText(), Text3->text(), Combo4->currentText()));
}

void LocatorConverter::Command10_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(
        converter::LocatorCopyText(Text1->text(), Label4->text(), Label5->text(), converter::ClipboardLineEnd()));
}

void LocatorConverter::Command9_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(
        converter::CoordinatesCopyText(Text2->text(), Text3->text(), Label19->text(), converter::ClipboardLineEnd()));
}

void LocatorConverter::UpperCaseLocatorBox()
{
    const QString upper = Text1->text().toUpper();
    if (upper == Text1->text())
        return;
    // Keep the caret and any selection where they were, on whichever side the caret stood.
    const int caret = Text1->cursorPosition();
    const int start = Text1->selectionStart();
    const int length = Text1->selectedText().size();
    Text1->setText(upper);
    const int size = Text1->text().size();
    if (start >= 0 && length > 0) {
        const int from = std::min(start, size);
        const int to = std::min(start + length, size);
        if (caret == start)
            Text1->setSelection(to, from - to);
        else
            Text1->setSelection(from, to - from);
    } else {
        Text1->setCursorPosition(std::min(caret, size));
    }
}

bool LocatorConverter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1) {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key >= Qt::Key_A && key <= Qt::Key_Z)
                UpperCaseLocatorBox();
        } else if (event->type() == QEvent::FocusOut) {
            UpperCaseLocatorBox();
        }
    }
    return QDialog::eventFilter(watched, event);
}
