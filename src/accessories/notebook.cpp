#include "accessories/notebook.h"

#include "accessories/accessories_logic.h"
#include "accessories/banner.h"
#include "accessories/dialog_placement.h"
#include "app/app_context.h"
#include "common/prompts.h"
#include "common/twips.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

constexpr int WidthTwips = 6240;
constexpr int HeightTwips = 5040;
constexpr int BannerTwips = 375;

QString notebookPath(const AppContext& context) { return context.folder.file(QStringLiteral("noteit.txt")); }

} // namespace

Notebook::Notebook(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_context(context)
{
    setObjectName(QStringLiteral("NoteIt"));
    setWindowTitle(QStringLiteral("Note-IT: Your Notes"));
    setFixedSize(WidthTwips / TwipsPerPixel, HeightTwips / TwipsPerPixel);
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
    const int top = m_ui.banner->height() + 2;
    m_ui.notes->setGeometry(2, top, width() - 4, height() - top - 2);

    loadNotes();
    centreOnOwner(this, parent);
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

void Notebook::saveNotes()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_readOnly)
        return; // a file too large to edit stays as it is
    // Written aside and then moved over the old file: a failed write leaves the old notes whole.
    // The window closes all the same; nothing is reported.
    textfile::writeBytes(notebookPath(m_context), accessories::notebookBytes(m_ui.notes->toPlainText(), m_loaded));
}

void Notebook::done(int result)
{
    saveNotes();
    QDialog::done(result);
}
