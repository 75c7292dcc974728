/*
 * Runs the dialog that adds a record to the country database, opens that database in an editor or
 * updates it from a chosen cty.dat. Its buttons lead to one slot each; addPrefix copies the boxes
 * into a PrefixEntry, takes it through the checks of add_prefix.h and writes only after a Yes. A
 * refused or failed entry ends in a warning and an early return that leaves prefix and country in
 * their boxes.
 */
#include "prefix/add_prefix_dialog.h"

#include "app/app_context.h"
#include "common/fonts.h"
#include "common/prompts.h"
#include "common/screen_fit.h"
#include "common/twips.h"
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
// A twip is 1/1440 inch, so at 96 dpi 15 of them make a pixel and the dialog measures 347 x 264
// pixels.
constexpr int WidthTwips = 5205;
constexpr int HeightTwips = 3960;

QFont dialogFont(bool bold)
{
    // The leading :: is needed: inside this namespace the plain name finds the overload taking a
    // bool, which cannot be called without an argument.
    QFont font = ::dialogFont();
    font.setBold(bold);
    return font;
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
    // Must follow buildControls, as it dereferences the widgets in m_ui.
    connectControls();
    fitToScreen(this, parent);
}

void AddPrefixDialog::connectControls()
{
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
    // prepareEntry works on a copy of the boxes, so what it fills in has to be written back. The
    // zone goes back before the result is looked at: with zone and prefix both empty, the box
    // already shows its two blanks when the missing prefix is reported.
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
        // Failure returns before the boxes are cleared, so the user can try again without
        // retyping.
        const int error = appendEntry(database, entry);
        if (error != 0) {
            m_context.prompts->warning(this, QString::fromLatin1(AddFailedText),
                                       QStringLiteral("Error nr:%1").arg(error));
            return;
        }
    }
    // A No arrives here as well as a successful append. DXCC and zone keep their text for the next
    // entry.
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
    // Reached only when no ancestor is a PrefixFinderWindow; the editor path is then the dialog's
    // own m_editorPath.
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
    // open() returns at once, so the file dialog must outlive this method: it is made on the heap
    // and deletes itself when closed. Cancelling emits no fileSelected, and updateFromCty does not
    // run.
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
    // The message comes ready from the update; the flag only chooses between information and
    // warning.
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
        // The cast holds because the type was checked to be FocusIn. A popup reason means the
        // focus returns from a menu, such as the box's own context menu; proposing then would
        // overwrite what the user has typed.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_ui.dxccBox->setText(dxccProposal(m_ui.prefixBox->text()));
    }
    // The event is passed on even after a proposal, since returning true would keep the box from
    // handling its own focus.
    return QDialog::eventFilter(watched, event);
}
