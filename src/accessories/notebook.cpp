#include "accessories/notebook.h"

#include "accessories/accessories_logic.h"
#include "accessories/banner.h"
#include "accessories/dialog_placement.h"
#include "app/app_context.h"
#include "common/twips.h"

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
    const std::optional<textfile::Lines> file = textfile::readLines(notebookPath(m_context));
    if (!file)
        return;
    m_encoding = file->encoding;
    m_ui.notes->setPlainText(accessories::BoxText(file->lines));
}

void Notebook::saveNotes()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Written aside and then moved over the old file: a failed write leaves the old notes whole.
    // The window closes all the same; nothing is reported.
    textfile::writeBytes(notebookPath(m_context), accessories::NotebookBytes(m_ui.notes->toPlainText(), m_encoding));
}

void Notebook::done(int result)
{
    saveNotes();
    QDialog::done(result);
}
