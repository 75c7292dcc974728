#include "prefix/prefix_finder_window.h"

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/window_directory.h"
#include "common/clipboard_handoff.h"
#include "common/desktop_services.h"
#include "common/print_lines.h"
#include "common/prompts.h"
#include "common/text_boxes.h"
#include "common/text_file.h"
#include "common/twips.h"
#include "common/window_placement.h"
#include "prefix/search_methods.h"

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
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>

using quorvel::Field;
using quorvel::Method;

namespace {
// Run-time error number for a printer that cannot print.
constexpr int PrinterError = 482;

const QColor LightYellow(255, 255, 0);
const QColor BrightWhite(255, 255, 255);

QString finderTitle(const ProgramInfo& info)
{
    return info.titleVersion() + QStringLiteral(" \u00A9 2026 the Kestrava developers |- Quorvel -|");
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

Form1::Form1(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context),
      m_placement(this, context.values.FinderLeft, context.values.FinderTop)
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(finderTitle(context.info));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The size counts the title bar and borders, as the map window's does.
    setFixedSize(px(WidthTwips - NonClientWidthTwips), px(HeightTwips - NonClientHeightTwips));
    buildControls();
    connectControls();
    connectSettings();
    Load();
}

void Form1::connectControls()
{
    // Start state: PREFIX and Exact selected, the prefix box light yellow.
    Option1->setChecked(true);
    Option3->setChecked(true);
    // The prefix box has the keyboard focus when the window opens.
    OptionSelected(1);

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
    for (const quorvel::MethodInfo& info : quorvel::Methods) {
        connect(methodOption(info.method), &QRadioButton::toggled, this, [this, number = info.settingsNumber](bool on) {
            if (on)
                SearchMethod = number;
        });
    }
    connect(chkAuto, &QCheckBox::toggled, this, [this](bool on) { AutoSearch = on ? 1 : 0; });
    // Text the program puts into the prefix box is shown whole; the limit is for typing.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() <= PrefixBoxLimit && Text1->maxLength() != PrefixBoxLimit)
            Text1->setMaxLength(PrefixBoxLimit);
    });

    connect(Command1, &QPushButton::clicked, this, &Form1::UserFind);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command10, &QPushButton::clicked, this, &Form1::Command10_Click);
    connect(Command9, &QPushButton::clicked, this, &Form1::Command9_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
    connect(Text1, &QLineEdit::returnPressed, this, &Form1::UserFind);
    connect(Text2, &QLineEdit::returnPressed, this, &Form1::UserFind);
    connect(Text4, &QLineEdit::returnPressed, this, [this] {
        Text4->setText(TrimBlanks(Text4->text()).toUpper());
        Command7_Click();
    });
    for (QObject* watched :
         {static_cast<QObject*>(Text1), static_cast<QObject*>(Text2), static_cast<QObject*>(Text4),
          static_cast<QObject*>(Option3), static_cast<QObject*>(Option4), static_cast<QObject*>(Option5),
          static_cast<QObject*>(Option6), static_cast<QObject*>(Image1)})
        watched->installEventFilter(this);
}

void Form1::Load()
{
    DetectWindows();
    m_placement.restore();
    show();
}

void Form1::Activate()
{
    m_context.loadValues();
    const auto& values = m_context.values;
    m_placement.returnToStored();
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
    const quorvel::StartupQuery query = quorvel::ParseStartupArgument(argument);
    StartupSwitch = query.switchText;
    SearchKey = query.key;
    auto selectByNumber = [this, &query] {
        if (query.method)
            selectMethod(*query.method);
    };

    if (!query.hidden) {
        selectByNumber();
        setPrefixBoxText(SearchKey);
        SearchDatabase();
        if (FoundFlag == 1)
            setOutputText(SearchOutput);
        return;
    }

    // Hidden mode: one query answered on the clipboard (and standard output), then the end.
    // A script that runs it learns from the exit status how it went.
    hide();
    selectByNumber();
    setPrefixBoxText(SearchKey);
    m_scanError = 0;
    SearchDatabase();
    const QString answer = FoundFlag == 1 ? SearchOutput : StartupSwitch + QStringLiteral(" not found!");
    InProcessClipboardHandOff inProcess;
    ClipboardHandOff* handOff = m_context.clipboardHandOff ? m_context.clipboardHandOff : &inProcess;
    const bool written = handOff->handOff(answer);
    const bool databaseUnreadable = m_scanError == quorvel::FileNotFound || m_scanError == quorvel::FileAccessError ||
                                    m_scanError == quorvel::PathNotFound;
    int status = FoundFlag == 1 ? HiddenFound : HiddenNotFound;
    if (databaseUnreadable || !written)
        status = HiddenFailed;
    if (m_context.exitNow)
        m_context.exitNow(status);
}

void Form1::setPrefixBoxText(const QString& text)
{
    Text1->setMaxLength(std::max<int>(PrefixBoxLimit, int(text.size())));
    Text1->setText(text);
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

QRadioButton* Form1::methodOption(Method method) const
{
    return findChild<QRadioButton*>(QLatin1String(quorvel::methodInfo(method).option));
}

Method Form1::selectedMethod() const
{
    for (const quorvel::MethodInfo& info : quorvel::Methods)
        if (methodOption(info.method)->isChecked())
            return info.method;
    return Method::Exact;
}

void Form1::selectMethod(Method method) { methodOption(method)->setChecked(true); }

// The tool buttons. The search box gets the focus first: the notebook opens beside this window
// with the search box ready, and when a modal companion closes the focus comes back there.
void Form1::Command10_Click()
{
    focusSearchBox(false);
    if (m_context.windows)
        m_context.windows->openConverter(this);
}

void Form1::Command9_Click()
{
    focusSearchBox(false);
    if (m_context.windows)
        m_context.windows->openNotebook(this, Modality::Modeless);
}

void Form1::Command2_Click()
{
    focusSearchBox(false);
    if (m_context.windows)
        m_context.windows->openManual(this, -1); // the prefix finder's manual
}

void Form1::Command8_Click()
{
    focusSearchBox(false);
    if (m_context.windows)
        m_context.windows->openAbout(this, Modality::Modal);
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
        const bool appending = !Check3->isChecked();
        const QString earlier = appending ? outputText() : QString();
        const QString text = earlier + SearchOutput;
        if (text.size() > OutputBoxLimit) {
            m_context.prompts->warning(
                this, QStringLiteral("To many items displayed in the Output-window. Click on 'Clear Next Output'..."),
                QStringLiteral("To many items found in total 7"));
        } else {
            setOutputText(text);
            if (appending)
                showFromLine(int(toDisplay(earlier).count(u'\n')));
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
            if (EscalationCount >= 1 && EscalationCount <= std::int32_t(quorvel::EscalationOrder.size())) {
                selectMethod(quorvel::EscalationOrder[std::size_t(EscalationCount - 1)]);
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
    m_scanError = error;
    unsetCursor();
    const QString text =
        error == 14 ? QStringLiteral("Sorry, a bit to many items found to display them all. Narrow down your search.")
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

void Form1::showFromLine(int line)
{
    // The new results start on this line: it goes to the top of the box, and the caret with it.
    QTextCursor cursor(Text3->document()->findBlockByNumber(line));
    Text3->setTextCursor(cursor);
    Text3->verticalScrollBar()->setValue(line);
}

void Form1::setOutputText(const QString& text) { Text3->setPlainText(toDisplay(text)); }

void Form1::Command4_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QTextCursor cursor = Text3->textCursor();
    clipboard->setText(platformLineEnds(cursor.hasSelection() ? fromDisplay(cursor.selectedText()) : outputText()));
}

void Form1::Command5_Click()
{
    if (m_context.prompts->show(this, QStringLiteral("Do you want to print the found records?"),
                                QStringLiteral("Print"), Prompts::Icon::Information,
                                Prompts::Buttons::YesNo) != Prompts::Answer::Yes)
        return;
    QStringList lines{QStringLiteral("PREFIX COUNTRY                               CONTINENT CQ-ZONE ITU-ZONE"),
                      QString(71, u'-')};
    lines += toDisplay(Text3->toPlainText()).split(u'\n');
    QPointer<Form1> alive(this);
    auto print = [this, alive, lines](QPrinter* printer) {
        if (!alive)
            return;
        QFont font = outputFont();
        font.setBold(false);
        if (!printer || !printLines(*printer, lines, font))
            m_context.prompts->warning(this, QStringLiteral("Could not print!"),
                                       QStringLiteral("error nr:%1").arg(PrinterError));
    };
    std::unique_ptr<QPrinter> printer = m_context.makePrinter ? m_context.makePrinter() : nullptr;
    if (printer || !m_context.choosePdfFile) {
        print(printer.get());
        return;
    }
    // No default printer: the lines go into a PDF file the user names; a cancelled dialog prints nothing.
    m_context.choosePdfFile(this, QStringLiteral("Quorvel.pdf"), [print](const QString& path) {
        if (path.isEmpty())
            return;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(path);
        print(&pdf);
    });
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
        if (edit && key >= Qt::Key_A && key <= Qt::Key_Z)
            upperCaseKeepingSelection(edit);
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Text1) {
            Option1->setChecked(true);
            unsetCursor();
        } else if (watched == Text2) {
            Option2->setChecked(true);
        } else if (watched == Text4) {
            Option7->setChecked(true);
        } else if (watched == Image1 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Command8_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    auto& values = m_context.values;
    values.StartupChoice = chkStartup->isChecked() ? 0 : 1;
    m_placement.save();
    m_context.saveValues();
    m_context.closeSplash();
    event->accept();
}
