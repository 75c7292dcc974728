#include "accessories/notebook.h"

#include "accessories/accessories_logic.h"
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
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 160, 0));
    setPalette(palette);

    Label1 = new QLabel(QStringLiteral("Note-It"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    QPalette banner = Label1->palette();
    banner.setColor(QPalette::Window, QColor(255, 255, 0));
    banner.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(banner);
    QFont bannerFont = Label1->font();
    bannerFont.setPointSize(12);
    bannerFont.setBold(true);
    bannerFont.setUnderline(true);
    Label1->setFont(bannerFont);
    Label1->setGeometry(0, 0, width(), BannerTwips / TwipsPerPixel);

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
