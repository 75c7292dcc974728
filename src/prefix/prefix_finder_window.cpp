#include "prefix/prefix_finder_window.h"

#include "app/app_context.h"
#include "common/window_placement.h"
#include "app/command_line.h"
#include "app/window_directory.h"
#include "common/prompts.h"
#include "common/text_file.h"
#include "prefix/clipboard_handoff.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextCursor>

using quorvel::Field;
using quorvel::Method;

namespace {
constexpr int WidthTwips = 9045;
constexpr int HeightTwips = 6675;
// Run-time error number for a printer that cannot print.
constexpr int PrinterError = 482;

const QColor LightYellow(255, 255, 0);
const QColor BrightWhite(255, 255, 255);

QString finderTitle(const ProgramInfo& info)
{
    return info.titleVersion() + QStringLiteral(" \u00A9 2026 the Kestrava developers  |- Quorvel -|");
}

int px(int twips) { return twips / TwipsPerPixel; }

// The fixed-pitch font of the output box and its column headings: "Courier New" 9.75 points bold.
QFont outputFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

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

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

// Display form of a text with CR LF line ends (the box shows one paragraph per line).
QString toDisplay(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString fromDisplay(QString text)
{
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text;
}
} // namespace

Form1::Form1(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(finderTitle(context.info));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(WidthTwips), px(HeightTwips));
    buildControls();
    connectSettings();
    Load();
}

void Form1::buildControls()
{
    // Find frame, top left: the field options with their boxes, and the method options.
    Frame1 = new QGroupBox(QStringLiteral("Find"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 4, 400, 172);

    Frame4 = new QGroupBox(QStringLiteral("Find"), Frame1);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(8, 18, 236, 146);
    Option1 = option(Frame4, "Option1", QStringLiteral("PREFIX"));
    Option1->setGeometry(8, 20, 84, 22);
    Text1 = box(Frame4, "Text1", QStringLiteral("Prefix of a call"), 10);
    Text1->setGeometry(94, 20, 134, 22);
    Option2 = option(Frame4, "Option2", QStringLiteral("COUNTRY"));
    Option2->setGeometry(8, 46, 84, 22);
    Text2 = box(Frame4, "Text2", QStringLiteral("Country"), 40);
    Text2->setGeometry(94, 46, 134, 22);
    Option7 = option(Frame4, "Option7", QStringLiteral("LOCATOR"));
    Option7->setGeometry(8, 72, 84, 22);
    Text4 = box(Frame4, "Text4", QStringLiteral("IARU (Maidenhead) Locator. Example: JO20AW"), 6);
    Text4->setGeometry(94, 72, 134, 22);
    Command1 = pictureButton(Frame4, "Command1", QStringLiteral("&Find"),
                             QStringLiteral("Starts searching the entire DXCC database"), QStyle::SP_FileDialogContentsView);
    Command1->setGeometry(8, 104, 100, 32);
    Command7 = pictureButton(Frame4, "Command7", QStringLiteral("&Varnhold..."),
                             QStringLiteral("Varnhold (find Maidenhead locator, direction and distance)"),
                             QStyle::SP_DriveNetIcon);
    Command7->setGeometry(112, 104, 116, 32);

    Frame3 = new QGroupBox(QStringLiteral("Search Method"), Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(252, 18, 140, 146);
    Option3 = option(Frame3, "Option3", QStringLiteral("Exact"), QStringLiteral("Search database for a exact match"));
    Option6 = option(Frame3, "Option6", QStringLiteral("Compare"),
                     QStringLiteral("Compares the first letters of a prefix or country"));
    Option4 = option(Frame3, "Option4", QStringLiteral("Partial"),
                     QStringLiteral("Search a partial match anywhere in a prefix/country "));
    Option8 = option(Frame3, "Option8", QStringLiteral("Call"), QStringLiteral("Search country from call sign"));
    Option5 = option(Frame3, "Option5", QStringLiteral("Any"), QStringLiteral("Search for any type of match"));
    int y = 18;
    for (QRadioButton* method : {Option3, Option6, Option4, Option8, Option5}) {
        method->setGeometry(10, y, 100, 20);
        y += 20;
    }
    chkAuto = new QCheckBox(QStringLiteral("Auto"), Frame3);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    chkAuto->setToolTip(QStringLiteral("Auto-Search: Search engine will use all methodes to find"));
    chkAuto->setGeometry(10, y + 2, 70, 20);
    chkAuto->setChecked(true);
    Image2 = new QLabel(Frame3);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    Image2->setGeometry(100, y, 24, 24);

    // Tools frame, right of the Find frame; the picture at the top right.
    Frame5 = new QGroupBox(QStringLiteral("Tools"), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->setGeometry(416, 4, 179, 172);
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
    chkStartup->setGeometry(8, 124, 165, 22);
    Image1 = new QLabel(Frame5);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    Image1->setGeometry(136, 20, 36, 36);

    // Output frame, bottom, full width.
    Frame2 = new QGroupBox(QStringLiteral("Output"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(8, 180, px(WidthTwips) - 16, 258);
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
    Command3 = pictureButton(Frame2, "Command3", QStringLiteral("Save Settings"), QString(),
                             QStyle::SP_DialogApplyButton);
    Command3->setGeometry(364, row, 104, 28);
    Command6 = pictureButton(Frame2, "Command6", QStringLiteral("Add/Edit DXCC"),
                             QStringLiteral("Add a prefix or edit DXCC database"), QStyle::SP_FileDialogStart);
    Command6->setGeometry(472, row, 113, 28);

    // Dialogs that arrive with later issues: the settings file, the add-prefix
    // dialog, the converter, the notebook, the manual viewer and the About dialog.
    for (QWidget* later : {static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command6),
                           static_cast<QWidget*>(Command10), static_cast<QWidget*>(Command9),
                           static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command8),
                           static_cast<QWidget*>(Image1)})
        later->setEnabled(false);

    // Start state: PREFIX and Exact selected, the prefix box light yellow.
    Option1->setChecked(true);
    Option3->setChecked(true);
    setBackground(Text1, LightYellow);
    setBackground(Text2, BrightWhite);

    // Field options: OptionSelected and SearchField; selecting from code does the same.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            OptionSelected(1);
            SearchField = 0;
        }
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            OptionSelected(2);
            SearchField = 1;
        }
    });
    connect(Option7, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            OptionSelected(3);
            SearchField = 2;
        }
    });
    // Method options keep SearchMethod up to date.
    const std::pair<QRadioButton*, std::int16_t> methods[] = {
        {Option3, 1}, {Option4, 2}, {Option5, 3}, {Option6, 4}, {Option8, 5}};
    for (const auto& [button, number] : methods) {
        connect(button, &QRadioButton::toggled, this, [this, number = number](bool on) {
            if (on)
                SearchMethod = number;
        });
    }
    connect(chkAuto, &QCheckBox::toggled, this, [this](bool on) { AutoSearch = on ? 1 : 0; });

    connect(Command1, &QPushButton::clicked, this, &Form1::UserFind);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Text1, &QLineEdit::returnPressed, this, &Form1::UserFind);
    connect(Text2, &QLineEdit::returnPressed, this, &Form1::UserFind);
    connect(Text4, &QLineEdit::returnPressed, this, [this] {
        Text4->setText(TrimBlanks(Text4->text()).toUpper());
        Command7_Click();
    });
    for (QObject* watched : {static_cast<QObject*>(Text1), static_cast<QObject*>(Text2),
                             static_cast<QObject*>(Text4), static_cast<QObject*>(Option3),
                             static_cast<QObject*>(Option4), static_cast<QObject*>(Option5),
                             static_cast<QObject*>(Option6)})
        watched->installEventFilter(this);
}

void Form1::Load()
{
    DetectWindows();
    const auto& values = m_context.values;
    if (values.FinderTop > 0 && values.FinderLeft > 0)
        move(values.FinderLeft / TwipsPerPixel, values.FinderTop / TwipsPerPixel);
    else
        centreOnScreen(this);
    show();
}

void Form1::Activate()
{
    m_context.registrySettings(0);
    const auto& values = m_context.values;
    if (values.FinderTop > 0)
        move(x(), values.FinderTop / TwipsPerPixel);
    if (values.FinderLeft > 0)
        move(values.FinderLeft / TwipsPerPixel, y());
    if (isMinimized())
        showNormal();
    Parameters();
    LoadINI();
    chkStartup->setChecked(values.StartupChoice == 0);
}

void Form1::Parameters()
{
    const QString argument = m_context.values.StartupArgument;
    if (argument.isEmpty())
        return;
    // The argument is used once: consumed before its search, so that the window becoming
    // active again while that search shows a message does not apply it a second time.
    m_context.values.StartupArgument.clear();
    StartupSwitch.clear();
    SearchKey = argument;
    int m = 0;
    const qsizetype slash = argument.indexOf(u'/');
    if (slash >= 0) {
        StartupSwitch = argument.mid(slash, 3).toUpper();
        if (StartupSwitch.size() >= 3 && StartupSwitch.at(2) >= u'0' && StartupSwitch.at(2) <= u'9')
            m = StartupSwitch.at(2).digitValue();
        SearchKey = argument.left(slash);
    }
    auto selectByNumber = [this, m] {
        switch (m) {
        case 0: selectMethod(Method::Compare); break;
        case 1: selectMethod(Method::Exact); break;
        case 2: selectMethod(Method::Partial); break;
        case 3: selectMethod(Method::Any); break;
        case 4: selectMethod(Method::Call); break;
        default: break;
        }
    };

    if (!StartupSwitch.startsWith(QLatin1String("/H"))) {
        selectByNumber();
        Text1->setText(SearchKey);
        SearchDatabase();
        if (FoundFlag == 1)
            setOutputText(SearchOutput);
        return;
    }

    // Hidden mode: one query answered on the clipboard (and standard output), then the end.
    hide();
    selectByNumber();
    Text1->setText(SearchKey);
    SearchDatabase();
    const QString answer = FoundFlag == 1 ? SearchOutput : StartupSwitch + QStringLiteral(" not found!");
    InProcessClipboardHandOff inProcess;
    ClipboardHandOff* handOff = m_context.clipboardHandOff ? m_context.clipboardHandOff : &inProcess;
    handOff->handOff(answer);
    if (m_context.exitNow)
        m_context.exitNow(0);
}

void Form1::OptionSelected(std::int16_t index)
{
    setBackground(Text1, BrightWhite);
    setBackground(Text2, BrightWhite);
    setBackground(Text4, BrightWhite);
    QLineEdit* chosen = index == 1 ? Text1 : index == 2 ? Text2 : index == 3 ? Text4 : nullptr;
    if (!chosen)
        return;
    setBackground(chosen, LightYellow);
    chosen->setFocus();
}

Field Form1::selectedField() const
{
    if (Option2->isChecked())
        return Field::Country;
    if (Option7->isChecked())
        return Field::Locator;
    return Field::Prefix;
}

Method Form1::selectedMethod() const
{
    if (Option4->isChecked())
        return Method::Partial;
    if (Option5->isChecked())
        return Method::Any;
    if (Option6->isChecked())
        return Method::Compare;
    if (Option8->isChecked())
        return Method::Call;
    return Method::Exact;
}

void Form1::selectMethod(Method method)
{
    switch (method) {
    case Method::Exact: Option3->setChecked(true); break;
    case Method::Partial: Option4->setChecked(true); break;
    case Method::Any: Option5->setChecked(true); break;
    case Method::Compare: Option6->setChecked(true); break;
    case Method::Call: Option8->setChecked(true); break;
    }
}

void Form1::focusSearchBox(bool selectAll)
{
    QLineEdit* chosen = Option1->isChecked() ? Text1 : Option2->isChecked() ? Text2 : nullptr;
    if (!chosen)
        return;
    chosen->setFocus();
    if (selectAll)
        chosen->selectAll();
}

void Form1::UserFind()
{
    EscalationCount = 0;
    Find();
}

void Form1::Find()
{
    if (Option1->isChecked() && Text1->text().isEmpty()) {
        m_context.prompts->warning(this, QStringLiteral("Please enter a prefix of at least 1 character."),
                                   QStringLiteral("Type prefix"));
        Text1->setFocus();
        return;
    }
    if (Option2->isChecked() && Text2->text().isEmpty()) {
        m_context.prompts->warning(this, QStringLiteral("Please enter a country name of at least 1 character."),
                                   QStringLiteral("Type Country"));
        Text2->setFocus();
        return;
    }
    if (Option7->isChecked() && TrimBlanks(Text4->text()).size() >= 4) {
        Command7_Click();
        return;
    }
    if (Option1->isChecked()) {
        SearchKey = Text1->text().toUpper();
        Text1->setText(SearchKey);
    } else if (Option2->isChecked()) {
        SearchKey = Text2->text().toUpper();
        Text2->setText(SearchKey);
    }

    const bool handedOver = SearchDatabase();

    if (FoundFlag == 1 && !handedOver) {
        const QString text = Check3->isChecked() ? SearchOutput : outputText() + SearchOutput;
        if (text.size() > OutputBoxLimit) {
            m_context.prompts->warning(
                this, QStringLiteral("To many items displayed in the Output-window. Click on 'Clear Next Output'..."),
                QStringLiteral("To many items found in total 7"));
        } else {
            setOutputText(text);
        }
    }
    focusSearchBox(true);
}

bool Form1::SearchDatabase()
{
    FoundFlag = 0;
    SearchOutput.clear();
    MatchPosition = 0;
    setCursor(Qt::WaitCursor);

    quorvel::ScanResult result =
        quorvel::scanFile(m_context.folder.file(QString::fromLatin1(quorvel::DatabaseFileName)), selectedField(),
                          selectedMethod(), SearchKey, RememberedMethod);
    if (result.hitCount > 0) {
        FoundFlag = 1;
        EscalationCount = 0;
        MatchPosition = 1;
        Frame2->setTitle(QStringLiteral("Output %1 Found").arg(result.hitCount));
    }
    SearchOutput = std::move(result.output);
    if (result.error != 0) {
        reportScanFailure(result.error);
        return false;
    }
    unsetCursor();

    if (FoundFlag == 0) {
        if (chkAuto->isChecked()) {
            ++EscalationCount;
            static constexpr Method steps[] = {Method::Exact, Method::Compare, Method::Partial, Method::Call,
                                               Method::Any};
            if (EscalationCount >= 1 && EscalationCount <= 5) {
                selectMethod(steps[EscalationCount - 1]);
                Find();
                return true;
            }
        }
        if (HintShown < 2 && selectedMethod() == Method::Exact) {
            HintShown = 2;
            if (StartupSwitch.isEmpty())
                m_context.prompts->information(
                    this,
                    QStringLiteral("Nothing Found.\rTry again with the 'Compare', 'Partial', 'Call', 'All Match' or "
                                   "enable Auto-search method..."),
                    QStringLiteral("Find"));
        } else if (StartupSwitch.isEmpty()) {
            m_context.prompts->warning(this, QStringLiteral("Nothing Found"), QStringLiteral("Find"));
        }
        if (chkAuto->isChecked() && RememberedMethod != 0)
            selectMethod(static_cast<Method>(RememberedMethod));
        FoundFlag = 0;
        RememberedMethod = 0;
    }

    if (result.overLimit) {
        m_context.prompts->warning(
            this, QStringLiteral("Sorry, a bit to many items found to display them all. Narrow down your search."),
            QStringLiteral("To many items found"));
        SearchOutput.truncate(quorvel::OutputLimit);
    }
    return false;
}

void Form1::reportScanFailure(int error)
{
    unsetCursor();
    const QString text = error == 14
                             ? QStringLiteral("Sorry, a bit to many items found to display them all. Narrow down your search.")
                             : QStringLiteral("Error when opening database file.");
    m_context.prompts->warning(this, text, QStringLiteral("Error nr:%1").arg(error));
}

void Form1::Command7_Click()
{
    LocatorMapLink* map = m_context.windows ? m_context.windows->openMap() : nullptr;
    focusSearchBox(false);
    if (!map)
        return;
    map->showMapWindow();
    const QString locator = TrimBlanks(Text4->text());
    if (locator.size() >= 4 && locator.at(2) >= u'0' && locator.at(2) <= u'9') {
        map->calculateHome(locator.toUpper());
        QCoreApplication::processEvents();
    }
}

QString Form1::outputText() const { return fromDisplay(Text3->toPlainText()); }

void Form1::setOutputText(const QString& text) { Text3->setPlainText(toDisplay(text)); }

void Form1::Command4_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QTextCursor cursor = Text3->textCursor();
    clipboard->setText(cursor.hasSelection() ? fromDisplay(cursor.selectedText()) : outputText());
}

void Form1::Command5_Click()
{
    if (m_context.prompts->show(this, QStringLiteral("Do you want to print the found records?"),
                                QStringLiteral("Print"), Prompts::Icon::Information,
                                Prompts::Buttons::YesNo) != Prompts::Answer::Yes)
        return;
    auto fail = [this] {
        m_context.prompts->warning(this, QStringLiteral("Could not print!"),
                                   QStringLiteral("error nr:%1").arg(PrinterError));
    };
    std::unique_ptr<QPrinter> printer = m_context.makePrinter ? m_context.makePrinter() : nullptr;
    QPainter painter;
    if (!printer || !painter.begin(printer.get())) {
        fail();
        return;
    }
    QStringList lines{QStringLiteral("PREFIX COUNTRY                               CONTINENT CQ-ZONE ITU-ZONE"),
                      QString(71, u'-')};
    lines += toDisplay(Text3->toPlainText()).split(u'\n');
    QFont font = outputFont();
    font.setBold(false);
    painter.setFont(font);
    const QFontMetrics metrics(painter.font(), printer.get());
    const QRect page = painter.viewport();
    int y = metrics.ascent();
    for (const QString& line : lines) {
        if (y + metrics.descent() > page.height()) {
            if (!printer->newPage()) {
                painter.end();
                fail();
                return;
            }
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
    if (!painter.end())
        fail();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && (watched == Option3 || watched == Option4 || watched == Option5 || watched == Option6)) {
            UserFind();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        // Releasing a letter key upper-cases the whole box and keeps the caret where it was.
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && key >= Qt::Key_A && key <= Qt::Key_Z) {
            const int caret = edit->cursorPosition();
            edit->setText(edit->text().toUpper());
            edit->setCursorPosition(caret);
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Text1) {
            Option1->setChecked(true);
            unsetCursor();
        } else if (watched == Text2) {
            Option2->setChecked(true);
        } else if (watched == Text4) {
            Option7->setChecked(true);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activate();
}

void Form1::closeEvent(QCloseEvent* event)
{
    auto& values = m_context.values;
    values.StartupChoice = chkStartup->isChecked() ? 0 : 1;
    if (y() > 0)
        values.FinderTop = y() * TwipsPerPixel;
    if (x() > 0)
        values.FinderLeft = x() * TwipsPerPixel;
    m_context.registrySettings(-1);
    m_context.closeSplash();
    event->accept();
}
