#include "accessories/notebook.h"

#include "accessories/accessories_logic.h"
#include "accessories/banner.h"
#include "accessories/dialog_placement.h"
#include "app/app_context.h"
#include "common/prompts.h"
#include "common/screen_fit.h"
#include "common/twips.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

constexpr int WidthTwips = 6240;
constexpr int HeightTwips = 5040;
constexpr int BannerTwips = 375;

QString notebookPath(const AppContext& context) { return context.folder.file(QStringLiteral("noteit.txt")); }

QString notSavedText(const QString& fileName, int error)
{
    return QStringLiteral("Notes not saved: %1 could not be written.\nError nr:%2 (%3)")
        .arg(fileName)
        .arg(error)
        .arg(textfile::errorText(error));
}

} // namespace

Notebook::Notebook(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_context(context)
{
    setObjectName(QStringLiteral("NoteIt"));
    setWindowTitle(QStringLiteral("Note-IT: Your Notes"));
    setFixedSize(px(WidthTwips), px(HeightTwips));
    m_ui.banner =
        addBanner(this, QStringLiteral("Note-It"), QColor(0, 160, 0), QColor(255, 255, 0), Qt::black, BannerTwips);

    m_ui.notes = new QPlainTextEdit(this);
    m_ui.notes->setAccessibleName(QStringLiteral("Notes"));
    m_ui.notes->setObjectName(QStringLiteral("Text1"));
    m_ui.notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette paper = m_ui.notes->palette();
    paper.setColor(QPalette::Base, QColor(255, 255, 192));
    paper.setColor(QPalette::Text, Qt::black);
    m_ui.notes->setPalette(paper);
    const int top = m_ui.banner->height() + scaled(2);
    m_ui.notes->setGeometry(scaled(2), top, width() - scaled(4), height() - top - scaled(2));

    fitToScreen(this, parent, m_ui.notes);
    loadNotes();
    m_written = m_ui.notes->toPlainText();
    centreOnOwner(this, parent);

    m_autosave = new QTimer(this);
    m_autosave->setSingleShot(true);
    m_autosave->setInterval(AutosaveDelayMs);
    connect(m_autosave, &QTimer::timeout, this, &Notebook::autosave);
    connect(m_ui.notes, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_readOnly && !m_unloaded)
            m_autosave->start();
    });
}

Notebook::~Notebook()
{
    // A notebook that goes with its owner window still keeps what was typed.
    saveNotes();
}

void Notebook::loadNotes()
{
    // A missing or unreadable file is a notebook not used yet: it opens empty.
    const QString path = notebookPath(m_context);
    if (QFileInfo(path).size() <= accessories::MaxTextBytes) {
        const std::optional<QByteArray> bytes = textfile::readBytes(path);
        if (!bytes)
            return;
        m_loaded = accessories::readNotebook(*bytes);
        m_ui.notes->setPlainText(m_loaded.boxText);
        return;
    }
    const std::optional<textfile::Start> file = textfile::readStart(path, accessories::MaxTextBytes);
    if (!file)
        return;
    m_ui.notes->setPlainText(accessories::boxText(file->lines.lines));
    // Only the start of a runaway file is shown: editing it and writing it back would lose the rest.
    m_readOnly = true;
    m_ui.notes->setReadOnly(true);
    m_context.prompts->warning(this, QString::fromLatin1(accessories::NotebookTooLargeText),
                               QString::fromLatin1(accessories::NotebookTooLargeTitle));
}

int Notebook::writeNotes()
{
    const QString text = m_ui.notes->toPlainText();
    int error = 0;
    // Written aside and then moved over the old file: a failed write leaves the old notes whole.
    if (!textfile::writeBytes(notebookPath(m_context), accessories::notebookBytes(text, m_loaded), &error))
        return error;
    m_written = text;
    return 0;
}

void Notebook::autosave()
{
    // A write that fails now is tried again at the next pause, and said when the window closes.
    if (!m_readOnly && !m_unloaded && m_ui.notes->toPlainText() != m_written)
        (void)writeNotes();
}

void Notebook::saveNotes()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_autosave->stop();
    if (m_readOnly)
        return; // a file too large to edit stays as it is
    (void)writeNotes();
}

void Notebook::done(int result)
{
    if (!m_unloaded && !m_readOnly) {
        m_autosave->stop();
        if (const int error = writeNotes(); error != 0) {
            m_context.prompts->warning(this, notSavedText(QFileInfo(notebookPath(m_context)).fileName(), error),
                                       QStringLiteral("Note-It"));
            return; // the text stays in the window
        }
    }
    m_unloaded = true;
    QDialog::done(result);
}
