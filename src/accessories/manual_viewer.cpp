#include "accessories/manual_viewer.h"

#include "accessories/accessories_logic.h"
#include "accessories/banner.h"
#include "accessories/dialog_placement.h"
#include "app/app_context.h"
#include "common/text_file.h"
#include "common/twips.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Wide enough for the manuals' 72 columns in "Courier New" 9 beside the scroll bar.
constexpr int WidthTwips = 9000;
constexpr int HeightTwips = 7200;
constexpr int BannerTwips = 375;

} // namespace

ManualViewer::ManualViewer(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_context(context)
{
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Help: "));
    setFixedSize(WidthTwips / TwipsPerPixel, HeightTwips / TwipsPerPixel);
    m_ui.banner =
        addBanner(this, QStringLiteral("HELP"), QColor(224, 224, 224), QColor(128, 128, 128), Qt::white, BannerTwips);

    m_ui.manualText = new QPlainTextEdit(this);
    m_ui.manualText->setAccessibleName(QStringLiteral("Manual"));
    m_ui.manualText->setObjectName(QStringLiteral("Text1"));
    m_ui.manualText->setReadOnly(true);
    // Locked, yet the text can be selected and copied.
    m_ui.manualText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_ui.manualText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(9);
    m_ui.manualText->setFont(font);
    QPalette paper = m_ui.manualText->palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, QColor(64, 64, 64));
    m_ui.manualText->setPalette(paper);
    const int top = m_ui.banner->height() + 2;
    m_ui.manualText->setGeometry(2, top, width() - 4, height() - top - 2);

    loadManual();
    centreOnOwner(this, parent);
}

void ManualViewer::loadManual()
{
    const accessories::ManualChoice manual = accessories::chooseManual(m_context.values.ManualSelector);
    setWindowTitle(manual.title);
    // Without the manual the window stays empty under its title; nothing is reported.
    // A runaway file is shown up to the limit, and the last line says that the rest was left out.
    const std::optional<textfile::Start> file =
        textfile::readStart(m_context.folder.file(manual.fileName), accessories::MaxTextBytes);
    if (!file)
        return;
    QString text = accessories::boxText(file->lines.lines);
    if (file->cut)
        text += QString::fromLatin1(accessories::ManualCutText) + u'\n';
    m_ui.manualText->setPlainText(text);
}
