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

NoteIt::NoteIt(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_context(context)
{
    setObjectName(QStringLiteral("NoteIt"));
    setWindowTitle(QStringLiteral("Note-IT: Your Notes"));
    setFixedSize(WidthTwips / TwipsPerPixel, HeightTwips / TwipsPerPixel);
    Label1 = addBanner(this, QStringLiteral("Note-It"), QColor(0, 160, 0), QColor(255, 255, 0), Qt::black, BannerTwips);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette paper = Text1->palette();
    paper.setColor(QPalette::Base, QColor(255, 255, 192));
    paper.setColor(QPalette::Text, Qt::black);
    Text1->setPalette(paper);
    const int top = Label1->height() + 2;
    Text1->setGeometry(2, top, width() - 4, height() - top - 2);

    Load();
    centreOnOwner(this, parent);
}

NoteIt::~NoteIt()
{
    // A notebook that goes with its owner window still keeps what was typed.
    Unload();
}

void NoteIt::Load()
{
    // A missing or unreadable file is a notebook not used yet: it opens empty.
    const std::optional<textfile::Lines> file = textfile::readLines(notebookPath(m_context));
    if (!file)
        return;
    m_encoding = file->encoding;
    Text1->setPlainText(accessories::BoxText(file->lines));
}

void NoteIt::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Written aside and then moved over the old file: a failed write leaves the old notes whole.
    // The window closes all the same; nothing is reported.
    textfile::writeBytes(notebookPath(m_context), accessories::NotebookBytes(Text1->toPlainText(), m_encoding));
}

void NoteIt::done(int result)
{
    Unload();
    QDialog::done(result);
}
