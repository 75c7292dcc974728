#include "prefix/add_prefix_dialog.h"

#include "app/app_context.h"
#include "common/prompts.h"
#include "prefix/add_prefix.h"
#include "prefix/country_database.h"
#include "prefix/country_update.h"
#include "prefix/cty_data.h"
#include "prefix/editor_launch.h"
#include "prefix/prefix_finder_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace quorvel;

namespace {
constexpr int WidthTwips = 5205;
constexpr int HeightTwips = 3960;

QFont dialogFont(bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, int y)
{
    auto* l = new QLabel(QLatin1String(caption), parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(12, y, 64, 22);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, int maxLength, QRect geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    edit->setFont(dialogFont(true));
    edit->setGeometry(geometry);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setGeometry(geometry);
    return b;
}
} // namespace

AddPrefixDialog::AddPrefixDialog(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Add Prefix To Database"));
    // A tool window of fixed size: no minimise or maximise button, no entry in the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(WidthTwips), px(HeightTwips));
    setFont(dialogFont(false));
    buildControls();
}

void AddPrefixDialog::buildControls()
{
    m_ui.frame = new QGroupBox(this);
    m_ui.frame->setObjectName(QStringLiteral("Frame1"));
    m_ui.frame->setGeometry(8, 4, width() - 16, 208);

    m_ui.prefixLabel = label(m_ui.frame, "Label1", "Prefix:", 16);
    m_ui.prefixBox = box(m_ui.frame, "Text1", 10, {80, 16, 112, 22});
    m_ui.dxccLabel = label(m_ui.frame, "Label3", "DXCC:", 46);
    m_ui.dxccBox = box(m_ui.frame, "Text3", 6, {80, 46, 80, 22});
    m_ui.zoneLabel = label(m_ui.frame, "Label4", "CQ-Zone:", 76);
    m_ui.zoneBox = new QComboBox(m_ui.frame);
    m_ui.zoneBox->setObjectName(QStringLiteral("Combo2"));
    m_ui.zoneBox->setEditable(true);
    // The list offers the zones; what the user types stays in the box and is never added to it.
    m_ui.zoneBox->setInsertPolicy(QComboBox::NoInsert);
    m_ui.zoneBox->setFont(dialogFont(true));
    m_ui.zoneBox->setGeometry(80, 76, 64, 22);
    m_ui.countryLabel = label(m_ui.frame, "Label2", "Country:", 106);
    m_ui.countryBox = box(m_ui.frame, "Text2", 40, {80, 106, m_ui.frame->width() - 92, 22});

    m_ui.picture = new QLabel(m_ui.frame);
    m_ui.picture->setObjectName(QStringLiteral("Picture1"));
    m_ui.picture->setAlignment(Qt::AlignCenter);
    m_ui.picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    m_ui.picture->setGeometry(m_ui.frame->width() - 76, 14, 64, 56);

    m_ui.addButton = button(m_ui.frame, "Command1", QStringLiteral("Add "), {80, 146, 112, 40});
    m_ui.addButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_ui.addButton->setToolTip(QStringLiteral("Add entered Prefix to DXCC database"));
    m_ui.editButton = button(m_ui.frame, "Command4", QStringLiteral("Edit"), {200, 146, 112, 40});
    m_ui.editButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui.editButton->setToolTip(QStringLiteral("Start external editor"));

    m_ui.exitButton = button(this, "Command2", QStringLiteral("Exit"), {8, height() - 42, 88, 32});
    m_ui.helpButton = button(this, "Command3", QStringLiteral("Help"), {width() - 96, height() - 42, 88, 32});
    m_ui.updateButton = button(this, "UpdateFromCty", QStringLiteral("Update from cty.dat..."),
                               {104, height() - 42, width() - 208, 32});
    m_ui.updateButton->setToolTip(QStringLiteral("Take a newer cty.dat as the country data; your own lines are kept"));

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
    m_ui.prefixBox->setFocus();
    m_ui.dxccBox->installEventFilter(this);

    connect(m_ui.addButton, &QPushButton::clicked, this, &AddPrefixDialog::addPrefix);
    connect(m_ui.editButton, &QPushButton::clicked, this, &AddPrefixDialog::editDatabase);
    connect(m_ui.helpButton, &QPushButton::clicked, this, &AddPrefixDialog::showHelp);
    connect(m_ui.exitButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui.updateButton, &QPushButton::clicked, this, &AddPrefixDialog::chooseCtyFile);
}

void AddPrefixDialog::addPrefix()
{
    PrefixEntry entry{m_ui.prefixBox->text(), m_ui.countryBox->text(), m_ui.dxccBox->text(),
                      m_ui.zoneBox->currentText()};
    const EntryCheck check = prepareEntry(entry);
    if (m_ui.zoneBox->currentText() != entry.zone)
        m_ui.zoneBox->setEditText(entry.zone);
    if (check == EntryCheck::ZoneTooLong) {
        m_context.prompts->warning(this, QString::fromLatin1(ZoneTooLongText), QString::fromLatin1(ZoneTooLongTitle));
        return;
    }
    if (check == EntryCheck::NoPrefix) {
        m_context.prompts->warning(this, QString::fromLatin1(NoPrefixText), QString::fromLatin1(NoPrefixTitle));
        m_ui.prefixBox->setFocus();
        return;
    }
    if (m_ui.dxccBox->text() != entry.dxcc)
        m_ui.dxccBox->setText(entry.dxcc);
    // A Latin-1 database cannot take every character: say so before asking, and keep the boxes.
    const QString database = m_context.folder.file(QString::fromLatin1(DatabaseFileName));
    const QString unfit = charactersTheDatabaseCannotHold(database, entry);
    if (!unfit.isEmpty()) {
        m_context.prompts->warning(this, cannotHoldText(unfit), QString::fromLatin1(CannotHoldTitle));
        return;
    }

    const Prompts::Answer answer =
        m_context.prompts->show(this, QString::fromLatin1(ConfirmAddText), QString::fromLatin1(ConfirmAddTitle),
                                Prompts::Icon::Information, Prompts::Buttons::YesNo);
    if (answer == Prompts::Answer::Yes) {
        const int error = appendEntry(database, entry);
        if (error != 0) {
            m_context.prompts->warning(this, QString::fromLatin1(AddFailedText),
                                       QStringLiteral("Error nr:%1").arg(error));
            return;
        }
    }
    m_ui.prefixBox->clear();
    m_ui.countryBox->clear();
    m_ui.prefixBox->setFocus();
}

void AddPrefixDialog::editDatabase()
{
    // The prefix finder that opened the dialog keeps the editor setting (and saves it).
    for (QWidget* owner = parentWidget(); owner; owner = owner->parentWidget()) {
        if (auto* finder = qobject_cast<PrefixFinderWindow*>(owner)) {
            finder->startExternalEditor(this);
            return;
        }
    }
    launchEditor(this, *m_context.prompts, *m_context.shell, m_context.values.WindowsFamily,
                 m_context.folder.file(QString::fromLatin1(DatabaseFileName)), m_editorPath);
}

void AddPrefixDialog::showHelp()
{
    m_context.prompts->information(this, addPrefixHelpText(), QString::fromLatin1(AddPrefixHelpTitle));
    m_ui.prefixBox->setFocus();
}

void AddPrefixDialog::chooseCtyFile()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Update from cty.dat"), QDir::homePath(),
                                   QStringLiteral("Country files (*.dat);;All files (*)"));
    dialog->setObjectName(QStringLiteral("CtyFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    connect(dialog, &QFileDialog::fileSelected, this, &AddPrefixDialog::updateFromCty);
    dialog->open();
}

void AddPrefixDialog::updateFromCty(const QString& path)
{
    const countryupdate::Result result =
        countryupdate::updateFromCty(m_context.folder.file(QString::fromLatin1(DatabaseFileName)),
                                     m_context.folder.file(QString::fromLatin1(cty::CtyFileName)), path);
    const QString title = QStringLiteral("Update from cty.dat");
    if (result.updated)
        m_context.prompts->information(this, result.message, title);
    else
        m_context.prompts->warning(this, result.message, title);
}

bool AddPrefixDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The DXCC box proposes the prefix's first characters each time the user moves into it
    // (not when the dialog itself becomes active again).
    if (watched == m_ui.dxccBox && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_ui.dxccBox->setText(dxccProposal(m_ui.prefixBox->text()));
    }
    return QDialog::eventFilter(watched, event);
}
