// The prefix finder's controls: where each stands, its caption, tool tip and look.
#include "prefix/prefix_finder_window.h"

#include "common/twips.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>

// The fixed-pitch font of the output box and its column headings: "Courier New" 9.75 points bold.
QFont Form1::outputFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

namespace {

QPushButton* pictureButton(QWidget* parent, const char* name, const QString& caption, const QString& tip,
                           QStyle::StandardPixmap picture)
{
    auto* button = new QPushButton(parent->style()->standardIcon(picture), caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QRadioButton* option(QWidget* parent, const char* name, const QString& caption, const QString& tip = {})
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

QLineEdit* box(QWidget* parent, const char* name, const QString& tip, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(tip);
    edit->setMaxLength(maxLength);
    QFont font = edit->font();
    font.setBold(true);
    edit->setFont(font);
    return edit;
}
} // namespace

void Form1::buildControls()
{
    // Find frame, top left: the field options with their boxes, and the method options.
    Frame1 = new QGroupBox(QStringLiteral("Find"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(4, 4, 404, 146);

    Frame4 = new QGroupBox(QStringLiteral("Find"), Frame1);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(8, 18, 236, 124);
    Option1 = option(Frame4, "Option1", QStringLiteral("PREFIX"));
    Option1->setGeometry(8, 18, 84, 22);
    Text1 = box(Frame4, "Text1", QStringLiteral("Prefix of a call"), PrefixBoxLimit);
    Text1->setGeometry(94, 18, 134, 22);
    Option2 = option(Frame4, "Option2", QStringLiteral("COUNTRY"));
    Option2->setGeometry(8, 42, 84, 22);
    Text2 = box(Frame4, "Text2", QStringLiteral("Country"), 40);
    Text2->setGeometry(94, 42, 134, 22);
    Option7 = option(Frame4, "Option7", QStringLiteral("LOCATOR"));
    Option7->setGeometry(8, 66, 84, 22);
    Text4 = box(Frame4, "Text4", QStringLiteral("IARU (Maidenhead) Locator. Example: JO20AW"), 6);
    Text4->setGeometry(94, 66, 134, 22);
    Command1 =
        pictureButton(Frame4, "Command1", QStringLiteral("&Find"),
                      QStringLiteral("Starts searching the entire DXCC database"), QStyle::SP_FileDialogContentsView);
    Command1->setGeometry(8, 92, 100, 28);
    Command7 = pictureButton(Frame4, "Command7", QStringLiteral("&Varnhold..."),
                             QStringLiteral("Varnhold (find Maidenhead locator, direction and distance)"),
                             QStyle::SP_DriveNetIcon);
    Command7->setGeometry(112, 92, 116, 28);

    Frame3 = new QGroupBox(QStringLiteral("Search Method"), Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(252, 18, 144, 124);
    Option3 = option(Frame3, "Option3", QStringLiteral("Exact"), QStringLiteral("Search database for a exact match"));
    Option6 = option(Frame3, "Option6", QStringLiteral("Compare"),
                     QStringLiteral("Compares the first letters of a prefix or country"));
    Option4 = option(Frame3, "Option4", QStringLiteral("Partial"),
                     QStringLiteral("Search a partial match anywhere in a prefix/country "));
    Option8 = option(Frame3, "Option8", QStringLiteral("Call"), QStringLiteral("Search country from call sign"));
    Option5 = option(Frame3, "Option5", QStringLiteral("Any"), QStringLiteral("Search for any type of match"));
    int y = 16;
    for (QRadioButton* method : {Option3, Option6, Option4, Option8, Option5}) {
        method->setGeometry(10, y, 100, 18);
        y += 18;
    }
    chkAuto = new QCheckBox(QStringLiteral("Auto"), Frame3);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    chkAuto->setToolTip(QStringLiteral("Auto-Search: Search engine will use all methodes to find"));
    chkAuto->setGeometry(10, y, 70, 20);
    chkAuto->setChecked(true);
    Image2 = new QLabel(Frame3);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    Image2->setGeometry(108, y - 4, 24, 24);

    // Tools frame, right of the Find frame; the picture at the top right.
    Frame5 = new QGroupBox(QStringLiteral("Tools"), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->setGeometry(412, 4, 181, 146);
    Command10 = pictureButton(Frame5, "Command10", QStringLiteral("Convert locator"),
                              QStringLiteral("Locator converter"), QStyle::SP_BrowserReload);
    Command10->setGeometry(8, 20, 124, 28);
    Command9 = pictureButton(Frame5, "Command9", QStringLiteral("Note-It"), QStringLiteral("Your Kestrava NoteBook"),
                             QStyle::SP_FileIcon);
    Command9->setGeometry(8, 52, 124, 28);
    Command2 = pictureButton(Frame5, "Command2", QString(), QStringLiteral("Help (Quorvel manual)"),
                             QStyle::SP_DialogHelpButton);
    Command2->setGeometry(8, 84, 40, 28);
    Command8 = pictureButton(Frame5, "Command8", QString(), QStringLiteral("About"), QStyle::SP_MessageBoxInformation);
    Command8->setGeometry(52, 84, 40, 28);
    chkStartup = new QCheckBox(QStringLiteral("Quorvel on Start"), Frame5);
    chkStartup->setObjectName(QStringLiteral("chkStartup"));
    chkStartup->setToolTip(QStringLiteral("Show Quorvel on start-up"));
    chkStartup->setChecked(true);
    chkStartup->setGeometry(8, 118, 165, 22);
    Image1 = new QLabel(Frame5);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    Image1->setGeometry(136, 20, 36, 36);

    // Output frame, bottom, full width.
    Frame2 = new QGroupBox(QStringLiteral("Output"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(4, 152, px(WidthTwips - NonClientWidthTwips) - 8, 258);
    Text3 = new QPlainTextEdit(Frame2);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setReadOnly(true);
    Text3->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3->setFont(outputFont());
    {
        QPalette palette = Text3->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Light)); // the system 3D-light colour
        Text3->setPalette(palette);
    }
    Text3->setGeometry(px(120), 32, px(8655), px(2835));

    // The headings stand over columns 1, 19, 26 and 30 of the output lines, in the output font.
    // The advance of a fixed-pitch character is fractional; round each column's own position.
    const QFontMetricsF metrics(Text3->font());
    const qreal column = metrics.horizontalAdvance(QLatin1Char('M'));
    const int textLeft = Text3->x() + Text3->frameWidth() + int(Text3->document()->documentMargin());
    auto heading = [&](QLabel*& label, const char* name, const char* caption, int outputColumn) {
        label = new QLabel(QLatin1String(caption), Frame2);
        label->setObjectName(QLatin1String(name));
        label->setFont(outputFont());
        label->adjustSize();
        label->setContentsMargins(0, 0, 0, 0);
        label->move(textLeft + qRound((outputColumn - 1) * column), 32 - label->height());
    };
    heading(Label1, "Label1", "PREFIX", 1);
    heading(Label2, "Label2", "DXCC", 19);
    heading(Label4, "Label4", "CQ", 26);
    heading(Label3, "Label3", "COUNTRY", 30);

    const int row = 32 + px(2835) + 6;
    Check2 = new QCheckBox(QStringLiteral("Font"), Frame2);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setToolTip(QStringLiteral("Switch between default font or user font"));
    Check2->setChecked(true);
    Check2->setGeometry(8, row + 4, 52, 22);
    Check3 = new QCheckBox(QStringLiteral("Clear Next Output"), Frame2);
    Check3->setObjectName(QStringLiteral("Check3"));
    Check3->setToolTip(QStringLiteral("Clears the next output"));
    Check3->setChecked(true);
    Check3->setGeometry(62, row + 4, 140, 22);
    Command4 = pictureButton(Frame2, "Command4", QStringLiteral("&Copy"), QStringLiteral("Copy Output to Clipboard"),
                             QStyle::SP_FileDialogNewFolder);
    Command4->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy"), Command4->icon()));
    Command4->setGeometry(204, row, 76, 28);
    Command5 = pictureButton(Frame2, "Command5", QStringLiteral("&Print"), QStringLiteral("Print Output to Printer"),
                             QStyle::SP_DialogSaveButton);
    Command5->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), Command5->icon()));
    Command5->setGeometry(284, row, 76, 28);
    Command3 =
        pictureButton(Frame2, "Command3", QStringLiteral("Save Settings"), QString(), QStyle::SP_DialogApplyButton);
    Command3->setGeometry(364, row, 104, 28);
    Command6 = pictureButton(Frame2, "Command6", QStringLiteral("Add/Edit DXCC"),
                             QStringLiteral("Add a prefix or edit DXCC database"), QStyle::SP_FileDialogStart);
    Command6->setGeometry(472, row, 113, 28);

    nameForScreenReaders();
}

// What a screen reader says for the controls whose caption does not name them: a box is named
// by the option beside it, a picture button by its tool tip. Without these a reader would
// announce the frame's caption ("Find", "Tools", "Output") for each of them, and the frames
// inside the Find frame by its caption instead of their own.
void Form1::nameForScreenReaders()
{
    Frame4->setAccessibleName(Frame4->title());
    Frame3->setAccessibleName(Frame3->title());
    Text1->setAccessibleName(QStringLiteral("Prefix"));
    Text2->setAccessibleName(QStringLiteral("Country"));
    Text4->setAccessibleName(QStringLiteral("Locator"));
    Text3->setAccessibleName(QStringLiteral("Search results"));
    Command2->setAccessibleName(Command2->toolTip());
    Command8->setAccessibleName(Command8->toolTip());
    // The picture at the top right opens the About dialog when clicked.
    Image1->setAccessibleName(QStringLiteral("About Kestrava (picture)"));
    Image2->setAccessibleName(QStringLiteral("Search method picture"));
}
