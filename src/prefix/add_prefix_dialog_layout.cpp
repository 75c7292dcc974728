// The add-prefix dialog's controls and where they stand (pixels as drawn at a layout factor of 1,
// grown by the factor).
#include "prefix/add_prefix_dialog.h"

#include "common/control_builder.h"
#include "common/fonts.h"
#include "common/twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

QFont boldDialogFont()
{
    QFont font = dialogFont();
    font.setBold(true);
    return font;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, int y)
{
    return controls::label(parent, name, QLatin1String(caption), scaledRect(12, y, 64, 22));
}

// A box of the entry, its text bold.
QLineEdit* box(QWidget* parent, const char* name, int maxLength, const QRect& place)
{
    QLineEdit* edit = controls::box(parent, name, maxLength, place);
    edit->setFont(boldDialogFont());
    return edit;
}

// Enter belongs to the boxes; no button is pressed by it.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                    const QString& tip = {})
{
    QPushButton* push = controls::button(parent, name, caption, place, tip);
    push->setAutoDefault(false);
    return push;
}

} // namespace

void AddPrefixDialog::buildControls()
{
    m_ui.frame = controls::frame(this, "Frame1", QString(), {scaled(8), scaled(4), width() - scaled(16), scaled(208)});

    m_ui.prefixLabel = label(m_ui.frame, "Label1", "Prefix:", 16);
    m_ui.prefixBox = box(m_ui.frame, "Text1", 10, scaledRect(80, 16, 112, 22));
    m_ui.dxccLabel = label(m_ui.frame, "Label3", "DXCC:", 46);
    m_ui.dxccBox = box(m_ui.frame, "Text3", 6, scaledRect(80, 46, 80, 22));
    m_ui.zoneLabel = label(m_ui.frame, "Label4", "CQ-Zone:", 76);
    // The list offers the zones; what the user types stays in the box and is never added to it.
    m_ui.zoneBox = controls::typedList(m_ui.frame, "Combo2", scaledRect(80, 76, 64, 22));
    m_ui.zoneBox->setFont(boldDialogFont());
    m_ui.countryLabel = label(m_ui.frame, "Label2", "Country:", 106);
    m_ui.countryBox =
        box(m_ui.frame, "Text2", 40, {scaled(80), scaled(106), m_ui.frame->width() - scaled(92), scaled(22)});

    m_ui.picture = controls::label(m_ui.frame, "Picture1", QString(),
                                   {m_ui.frame->width() - scaled(76), scaled(14), scaled(64), scaled(56)});
    m_ui.picture->setAlignment(Qt::AlignCenter);
    m_ui.picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));

    m_ui.addButton = button(m_ui.frame, "Command1", QStringLiteral("Add "), scaledRect(80, 146, 112, 40),
                            QStringLiteral("Add entered Prefix to DXCC database"));
    m_ui.addButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_ui.editButton = button(m_ui.frame, "Command4", QStringLiteral("Edit"), scaledRect(200, 146, 112, 40),
                             QStringLiteral("Start external editor"));
    m_ui.editButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

    m_ui.exitButton =
        button(this, "Command2", QStringLiteral("Exit"), {scaled(8), height() - scaled(42), scaled(88), scaled(32)});
    m_ui.helpButton = button(this, "Command3", QStringLiteral("Help"),
                             {width() - scaled(96), height() - scaled(42), scaled(88), scaled(32)});
    m_ui.updateButton = button(this, "UpdateFromCty", QStringLiteral("Update from cty.dat..."),
                               {scaled(104), height() - scaled(42), width() - scaled(208), scaled(32)},
                               QStringLiteral("Take a newer cty.dat as the country data; your own lines are kept"));

    // The zones 00 to 40, then the blank entry for an unknown zone.
    QStringList zones;
    for (int zone = 0; zone <= 40; ++zone)
        zones << QStringLiteral("%1").arg(zone, 2, 10, QLatin1Char('0'));
    zones << QStringLiteral("  ");
    m_ui.zoneBox->addItems(zones);
    m_ui.zoneBox->setCurrentIndex(14);

    // From the prefix straight to the DXCC box, which then proposes the prefix's start.
    setTabOrder(m_ui.prefixBox, m_ui.dxccBox);
    setTabOrder(m_ui.dxccBox, m_ui.zoneBox);
    setTabOrder(m_ui.zoneBox, m_ui.countryBox);
    setTabOrder(m_ui.countryBox, m_ui.addButton);
    setTabOrder(m_ui.addButton, m_ui.editButton);
    setTabOrder(m_ui.editButton, m_ui.exitButton);
    setTabOrder(m_ui.exitButton, m_ui.updateButton);
    setTabOrder(m_ui.updateButton, m_ui.helpButton);
    // A screen reader names each box by its label (the zone box's text box by its role).
    m_ui.prefixLabel->setBuddy(m_ui.prefixBox);
    m_ui.dxccLabel->setBuddy(m_ui.dxccBox);
    m_ui.zoneLabel->setBuddy(m_ui.zoneBox);
    m_ui.countryLabel->setBuddy(m_ui.countryBox);
    m_ui.prefixBox->setAccessibleName(QStringLiteral("Prefix"));
    m_ui.dxccBox->setAccessibleName(QStringLiteral("DXCC"));
    m_ui.zoneBox->setAccessibleName(QStringLiteral("CQ zone"));
    m_ui.zoneBox->lineEdit()->setAccessibleName(QStringLiteral("CQ zone, typed"));
    m_ui.countryBox->setAccessibleName(QStringLiteral("Country"));
    m_ui.picture->setAccessibleName(QStringLiteral("Database picture"));
}
