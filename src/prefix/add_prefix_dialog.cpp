#include "prefix/add_prefix_dialog.h"

#include "app/app_context.h"
#include "common/prompts.h"
#include "prefix/add_prefix.h"
#include "prefix/country_database.h"
#include "prefix/editor_launch.h"
#include "prefix/prefix_finder_window.h"

#include <QComboBox>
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

Form2::Form2(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Add Prefix To Database"));
    // A tool window of fixed size: no minimise or maximise button, no entry in the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(WidthTwips), px(HeightTwips));
    setFont(dialogFont(false));
    buildControls();
}

void Form2::buildControls()
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 4, width() - 16, 208);

    Label1 = label(Frame1, "Label1", "Prefix:", 16);
    Text1 = box(Frame1, "Text1", 10, {80, 16, 112, 22});
    Label3 = label(Frame1, "Label3", "DXCC:", 46);
    Text3 = box(Frame1, "Text3", 6, {80, 46, 80, 22});
    Label4 = label(Frame1, "Label4", "CQ-Zone:", 76);
    Combo2 = new QComboBox(Frame1);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    // The list offers the zones; what the user types stays in the box and is never added to it.
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->setFont(dialogFont(true));
    Combo2->setGeometry(80, 76, 64, 22);
    Label2 = label(Frame1, "Label2", "Country:", 106);
    Text2 = box(Frame1, "Text2", 40, {80, 106, Frame1->width() - 92, 22});

    Picture1 = new QLabel(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    Picture1->setGeometry(Frame1->width() - 76, 14, 64, 56);

    Command1 = button(Frame1, "Command1", QStringLiteral("Add "), {80, 146, 112, 40});
    Command1->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    Command1->setToolTip(QStringLiteral("Add entered Prefix to DXCC database"));
    Command4 = button(Frame1, "Command4", QStringLiteral("Edit"), {200, 146, 112, 40});
    Command4->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command4->setToolTip(QStringLiteral("Start external editor"));

    Command2 = button(this, "Command2", QStringLiteral("Exit"), {8, height() - 42, 88, 32});
    Command3 = button(this, "Command3", QStringLiteral("Help"), {width() - 96, height() - 42, 88, 32});

    // The zones 00 to 40, then the blank entry for an unknown zone.
    QStringList zones;
    for (int zone = 0; zone <= 40; ++zone)
        zones << QStringLiteral("%1").arg(zone, 2, 10, QLatin1Char('0'));
    zones << QStringLiteral("  ");
    Combo2->addItems(zones);
    Combo2->setCurrentIndex(14);

    // From the prefix straight to the DXCC box, which then proposes the prefix's start.
    setTabOrder(Text1, Text3);
    setTabOrder(Text3, Combo2);
    setTabOrder(Combo2, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command4);
    setTabOrder(Command4, Command2);
    setTabOrder(Command2, Command3);
    Text1->setFocus();
    Text3->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, &Form2::AddPrefix);
    connect(Command4, &QPushButton::clicked, this, &Form2::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
}

void Form2::AddPrefix()
{
    PrefixEntry entry{Text1->text(), Text2->text(), Text3->text(), Combo2->currentText()};
    const EntryCheck check = PrepareEntry(entry);
    if (Combo2->currentText() != entry.zone)
        Combo2->setEditText(entry.zone);
    if (check == EntryCheck::ZoneTooLong) {
        m_context.prompts->warning(this, QString::fromLatin1(ZoneTooLongText), QString::fromLatin1(ZoneTooLongTitle));
        return;
    }
    if (check == EntryCheck::NoPrefix) {
        m_context.prompts->warning(this, QString::fromLatin1(NoPrefixText), QString::fromLatin1(NoPrefixTitle));
        Text1->setFocus();
        return;
    }
    if (Text3->text() != entry.dxcc)
        Text3->setText(entry.dxcc);

    const Prompts::Answer answer =
        m_context.prompts->show(this, QString::fromLatin1(ConfirmAddText), QString::fromLatin1(ConfirmAddTitle),
                                Prompts::Icon::Information, Prompts::Buttons::YesNo);
    if (answer == Prompts::Answer::Yes) {
        const int error = AppendEntry(m_context.folder.file(QString::fromLatin1(DatabaseFileName)), entry);
        if (error != 0) {
            m_context.prompts->warning(this, QString::fromLatin1(AddFailedText),
                                       QStringLiteral("Error nr:%1").arg(error));
            return;
        }
    }
    Text1->clear();
    Text2->clear();
    Text1->setFocus();
}

void Form2::Command4_Click()
{
    // The prefix finder that opened the dialog keeps the editor setting (and saves it).
    for (QWidget* owner = parentWidget(); owner; owner = owner->parentWidget()) {
        if (auto* finder = qobject_cast<Form1*>(owner)) {
            finder->StartExtEditor(this);
            return;
        }
    }
    StartExternalEditor(this, *m_context.prompts, *m_context.shell, m_context.values.WindowsFamily,
                        m_context.folder.file(QString::fromLatin1(DatabaseFileName)), m_editorPath);
}

void Form2::Command3_Click()
{
    m_context.prompts->information(this, AddPrefixHelpText(), QString::fromLatin1(AddPrefixHelpTitle));
    Text1->setFocus();
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    // The DXCC box proposes the prefix's first characters each time the user moves into it
    // (not when the dialog itself becomes active again).
    if (watched == Text3 && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Text3->setText(DxccProposal(Text1->text()));
    }
    return QDialog::eventFilter(watched, event);
}
