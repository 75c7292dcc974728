#include "prefix/prefix_finder_window.h"

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/window_directory.h"
#include "common/clipboard_handoff.h"
#include "common/desktop_services.h"
#include "common/error_numbers.h"
#include "common/print_lines.h"
#include "common/prompts.h"
#include "common/screen_fit.h"
#include "common/text_boxes.h"
#include "common/text_file.h"
#include "common/theme_colours.h"
#include "common/twips.h"
#include "common/window_placement.h"
#include "geo/locator.h"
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
const QColor LightYellow(255, 255, 0);
const QColor BrightWhite(255, 255, 255);

QString finderTitle(const ProgramInfo& info)
{
    return info.titleVersion() + QStringLiteral(" \u00A9 2026 the Kestrava developers |- Quorvel -|");
}

// The search boxes' fixed backgrounds come with their black text, so they read under any theme.
void setBackground(QWidget* widget, const QColor& colour) { themecolours::setBoxColours(widget, colour, Qt::black); }

// Display form of a text with CR LF line ends (the box shows one paragraph per line).
QString toDisplay(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Enter on a method option starts a search; the Call option, added to the frame last, takes
// Enter as any option button does.
bool startsSearchOnEnter(Method method) { return method != Method::Call; }

QString fromDisplay(QString text)
{
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text;
}
} // namespace

PrefixFinderWindow::PrefixFinderWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context),
      m_placement(this, context.values.FinderLeft, context.values.FinderTop)
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(finderTitle(context.info));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The size counts the title bar and borders, as the map window's does; the entity line below
    // the output frame adds its own height.
    m_ui = buildPrefixFinderControls(this, WidthTwips, HeightTwips, PrefixBoxLimit);
    setFixedSize(px(WidthTwips - NonClientWidthTwips),
                 px(HeightTwips - NonClientHeightTwips) + m_ui.entityLine->height());
    fitToScreen(this);
    connectControls();
    connectEntityLine();
    connectSettings();
    load();
}

void PrefixFinderWindow::connectControls()
{
    // Start state: PREFIX and Exact selected, the prefix box light yellow.
    m_ui.prefixOption->setChecked(true);
    m_ui.methodOption(Method::Exact)->setChecked(true);
    // The prefix box has the keyboard focus when the window opens.
    markSearchField(Field::Prefix);

    // Field options: markSearchField and the settings' SearchField; selecting from code does the same.
    for (const quorvel::FieldInfo& info : quorvel::Fields) {
        connect(m_ui.fieldOption(info.field), &QRadioButton::toggled, this, [this, info](bool on) {
            if (on) {
                markSearchField(info.field);
                m_settings.searchField = info.settingsNumber;
            }
        });
    }
    // Method options keep the settings' SearchMethod up to date.
    for (const quorvel::MethodInfo& info : quorvel::Methods) {
        connect(m_ui.methodOption(info.method), &QRadioButton::toggled, this,
                [this, number = info.settingsNumber](bool on) {
                    if (on)
                        m_settings.searchMethod = number;
                });
    }
    connect(m_ui.autoSearch, &QCheckBox::toggled, this, [this](bool on) { m_settings.autoSearch = on ? 1 : 0; });
    // Text the program puts into the prefix box is shown whole; the limit is for typing.
    connect(m_ui.prefixBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() <= PrefixBoxLimit && m_ui.prefixBox->maxLength() != PrefixBoxLimit)
            m_ui.prefixBox->setMaxLength(PrefixBoxLimit);
    });

    connect(m_ui.findButton, &QPushButton::clicked, this, &PrefixFinderWindow::findFromUser);
    connect(m_ui.mapButton, &QPushButton::clicked, this, &PrefixFinderWindow::openMap);
    connect(m_ui.copyButton, &QPushButton::clicked, this, &PrefixFinderWindow::copyOutput);
    connect(m_ui.printButton, &QPushButton::clicked, this, &PrefixFinderWindow::printOutput);
    connect(m_ui.converterButton, &QPushButton::clicked, this, &PrefixFinderWindow::openConverter);
    connect(m_ui.notebookButton, &QPushButton::clicked, this, &PrefixFinderWindow::openNotebook);
    connect(m_ui.manualButton, &QPushButton::clicked, this, &PrefixFinderWindow::openManual);
    connect(m_ui.aboutButton, &QPushButton::clicked, this, &PrefixFinderWindow::showAbout);
    connect(m_ui.prefixBox, &QLineEdit::returnPressed, this, &PrefixFinderWindow::findFromUser);
    connect(m_ui.countryBox, &QLineEdit::returnPressed, this, &PrefixFinderWindow::findFromUser);
    connect(m_ui.locatorBox, &QLineEdit::returnPressed, this, [this] {
        m_ui.locatorBox->setText(trimBlanks(m_ui.locatorBox->text()).toUpper());
        openMap();
    });
    for (QObject* watched : {static_cast<QObject*>(m_ui.prefixBox), static_cast<QObject*>(m_ui.countryBox),
                             static_cast<QObject*>(m_ui.locatorBox), static_cast<QObject*>(m_ui.aboutPicture)})
        watched->installEventFilter(this);
    for (const quorvel::MethodInfo& info : quorvel::Methods)
        if (startsSearchOnEnter(info.method))
            m_ui.methodOption(info.method)->installEventFilter(this);
}

void PrefixFinderWindow::load()
{
    detectWindowsFamily();
    m_placement.restore();
    show();
    // The window is on its way to the screen; its pictures are there for its first painting.
    setPrefixFinderPictures(m_ui, this);
}

void PrefixFinderWindow::activate()
{
    m_context.loadValues();
    const auto& values = m_context.values;
    m_placement.returnToStored();
    if (isMinimized())
        showNormal();
    applyStartupArgument();
    loadSettingsFile();
    m_ui.showOnStart->setChecked(values.StartupChoice == 0);
}

void PrefixFinderWindow::applyStartupArgument()
{
    const QString argument = m_context.values.StartupArgument;
    if (argument.isEmpty())
        return;
    // The argument is used once: consumed before its search, so that the window becoming
    // active again while that search shows a message does not apply it a second time.
    m_context.values.StartupArgument.clear();
    const quorvel::StartupQuery query = quorvel::parseStartupArgument(argument);
    m_engine.setStartupSwitch(query.switchText);
    if (query.hidden)
        hide();
    if (query.method)
        selectMethod(*query.method);
    setPrefixBoxText(query.key);
    // The hourglass while the database is read.
    setCursor(Qt::WaitCursor);
    const quorvel::FindResult result = m_engine.search(searchRequest(), query.key);
    unsetCursor();
    showSearch(result, false);

    if (!query.hidden) {
        if (result.found)
            setOutputText(result.output, result.shown);
        showEntity();
        return;
    }

    // Hidden mode: one query answered on the clipboard (and standard output), then the end.
    // A script that runs it learns from the exit status how it went.
    const QString answer = result.found ? result.output : query.switchText + QStringLiteral(" not found!");
    InProcessClipboardHandOff inProcess;
    ClipboardHandOff* handOff = m_context.clipboardHandOff ? m_context.clipboardHandOff : &inProcess;
    const bool written = handOff->handOff(answer);
    // Any failure of the scan that shows an error number (an unreadable database, an Exact key
    // too long) is a failed query: a script must not take it for "not found".
    int status = result.found ? HiddenFound : HiddenNotFound;
    if (result.error != 0 || !written)
        status = HiddenFailed;
    if (m_context.exitNow)
        m_context.exitNow(status);
}

void PrefixFinderWindow::setPrefixBoxText(const QString& text)
{
    m_ui.prefixBox->setMaxLength(std::max<int>(PrefixBoxLimit, int(text.size())));
    m_ui.prefixBox->setText(text);
}

void PrefixFinderWindow::markSearchField(Field field)
{
    for (const quorvel::FieldInfo& info : quorvel::Fields)
        setBackground(m_ui.fieldBox(info.field), BrightWhite);
    QLineEdit* chosen = m_ui.fieldBox(field);
    setBackground(chosen, LightYellow);
    chosen->setFocus();
}

Field PrefixFinderWindow::selectedField() const
{
    for (const quorvel::FieldInfo& info : quorvel::Fields)
        if (m_ui.fieldOption(info.field)->isChecked())
            return info.field;
    return Field::Prefix;
}

Method PrefixFinderWindow::selectedMethod() const
{
    for (const quorvel::MethodInfo& info : quorvel::Methods)
        if (m_ui.methodOption(info.method)->isChecked())
            return info.method;
    return Method::Exact;
}

void PrefixFinderWindow::selectMethod(Method method) { m_ui.methodOption(method)->setChecked(true); }

// The tool buttons. The search box gets the focus first: the notebook opens beside this window
// with the search box ready, and when a modal companion closes the focus comes back there.
void PrefixFinderWindow::openConverter()
{
    focusSearchBox(false);
    if (m_context.windows)
        m_context.windows->openConverter(this);
}

void PrefixFinderWindow::openNotebook()
{
    focusSearchBox(false);
    if (m_context.windows)
        m_context.windows->openNotebook(this, Modality::Modeless);
}

void PrefixFinderWindow::openManual()
{
    focusSearchBox(false);
    if (m_context.windows)
        m_context.windows->openManual(this, -1); // the prefix finder's manual
}

void PrefixFinderWindow::showAbout()
{
    focusSearchBox(false);
    if (m_context.windows)
        m_context.windows->openAbout(this, Modality::Modal);
}

void PrefixFinderWindow::focusSearchBox(bool selectAll)
{
    QLineEdit* chosen = m_ui.prefixOption->isChecked()    ? m_ui.prefixBox
                        : m_ui.countryOption->isChecked() ? m_ui.countryBox
                                                          : nullptr;
    if (!chosen)
        return;
    chosen->setFocus();
    if (selectAll)
        chosen->selectAll();
}

void PrefixFinderWindow::findFromUser()
{
    setCursor(Qt::WaitCursor);
    const quorvel::FindResult result = m_engine.find(searchRequest());
    unsetCursor();
    showSearch(result, true);
}

quorvel::FindRequest PrefixFinderWindow::searchRequest() const
{
    return {selectedField(),
            selectedMethod(),
            m_ui.autoSearch->isChecked(),
            {m_ui.prefixBox->text(), m_ui.countryBox->text(), m_ui.locatorBox->text()},
            m_context.folder.file(QString::fromLatin1(quorvel::DatabaseFileName)),
            quorvel::record::ExactWidth};
}

void PrefixFinderWindow::showSearch(const quorvel::FindResult& result, bool byFind)
{
    using Ending = quorvel::FindResult::Ending;
    for (Method method : result.escalated)
        selectMethod(method);
    if (result.boxText)
        m_ui.fieldBox(selectedField())->setText(*result.boxText);
    if (result.hitCount > 0)
        m_ui.outputFrame->setTitle(quorvel::outputCaption(result.hitCount));
    for (const quorvel::SearchMessage& message : result.messages) {
        if (message.warning)
            m_context.prompts->warning(this, message.text, message.title);
        else
            m_context.prompts->information(this, message.text, message.title);
    }
    if (result.reselected)
        selectMethod(*result.reselected);
    switch (result.ending) {
    case Ending::NoPrefix:
    case Ending::NoCountry: m_ui.fieldBox(selectedField())->setFocus(); return;
    case Ending::Locator:
        showEntity();
        openMap();
        return;
    case Ending::Searched: break;
    }
    if (byFind)
        showEntity();
    if (result.shownByFind)
        showOutput(result);
    if (byFind || result.shownByFind)
        focusSearchBox(true);
}

void PrefixFinderWindow::showOutput(const quorvel::FindResult& result)
{
    const bool appending = !m_ui.clearNextOutput->isChecked();
    const QString earlier = appending ? outputText() : QString();
    const QString text = earlier + result.output;
    if (text.size() > m_outputBoxLimit) {
        m_context.prompts->warning(
            this, QStringLiteral("To many items displayed in the Output-window. Click on 'Clear Next Output'..."),
            QStringLiteral("To many items found in total 7"));
        return;
    }
    const int earlierLines = int(toDisplay(earlier).count(u'\n'));
    std::vector<quorvel::HitRecord> hits;
    if (appending) {
        hits = m_shownHits;
        hits.resize(std::size_t(earlierLines));
    }
    hits.insert(hits.end(), result.shown.begin(), result.shown.end());
    setOutputText(text, hits);
    if (appending)
        showFromLine(earlierLines);
}

void PrefixFinderWindow::openMap()
{
    LocatorMapLink* map = m_context.windows ? m_context.windows->openMap() : nullptr;
    focusSearchBox(false);
    if (!map)
        return;
    map->showMapWindow();
    const QString locator = trimBlanks(m_ui.locatorBox->text());
    if (geo::hasLocatorShape(locator, {.digitThird = true})) {
        map->calculateHome(locator.toUpper());
        QCoreApplication::processEvents();
    }
}

QString PrefixFinderWindow::outputText() const { return fromDisplay(m_ui.outputBox->toPlainText()); }

void PrefixFinderWindow::showFromLine(int line)
{
    // The new results start on this line: it goes to the top of the box, and the caret with it.
    QTextCursor cursor(m_ui.outputBox->document()->findBlockByNumber(line));
    m_ui.outputBox->setTextCursor(cursor);
    m_ui.outputBox->verticalScrollBar()->setValue(line);
}

void PrefixFinderWindow::setOutputText(const QString& text, const std::vector<quorvel::HitRecord>& hits)
{
    m_ui.outputBox->setPlainText(toDisplay(text));
    m_shownHits = hits;
}

void PrefixFinderWindow::copyOutput()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QTextCursor cursor = m_ui.outputBox->textCursor();
    clipboard->setText(platformLineEnds(cursor.hasSelection() ? fromDisplay(cursor.selectedText()) : outputText()));
}

void PrefixFinderWindow::printOutput()
{
    if (m_context.prompts->show(this, QStringLiteral("Do you want to print the found records?"),
                                QStringLiteral("Print"), Prompts::Icon::Information,
                                Prompts::Buttons::YesNo) != Prompts::Answer::Yes)
        return;
    QStringList lines{QStringLiteral("PREFIX COUNTRY                               CONTINENT CQ-ZONE ITU-ZONE"),
                      QString(71, u'-')};
    lines += toDisplay(m_ui.outputBox->toPlainText()).split(u'\n');
    QPointer<PrefixFinderWindow> alive(this);
    auto print = [this, alive, lines](QPrinter* printer) {
        if (!alive)
            return;
        QFont font = prefixFinderOutputFont();
        font.setBold(false);
        if (!printer || !printLines(*printer, lines, font))
            m_context.prompts->warning(this, QStringLiteral("Could not print!"),
                                       QStringLiteral("error nr:%1").arg(errors::PrinterError));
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

bool PrefixFinderWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        auto* option = qobject_cast<QRadioButton*>(watched);
        if (enter && option && option->parent() == m_ui.methodFrame) {
            findFromUser();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        // Releasing a letter key upper-cases the whole box and keeps the caret where it was.
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && key >= Qt::Key_A && key <= Qt::Key_Z)
            upperCaseKeepingSelection(edit);
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_ui.prefixBox) {
            m_ui.prefixOption->setChecked(true);
            unsetCursor();
        } else if (watched == m_ui.countryBox) {
            m_ui.countryOption->setChecked(true);
        } else if (watched == m_ui.locatorBox) {
            m_ui.locatorOption->setChecked(true);
        } else if (watched == m_ui.aboutPicture && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            showAbout();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PrefixFinderWindow::closeEvent(QCloseEvent* event)
{
    auto& values = m_context.values;
    values.StartupChoice = m_ui.showOnStart->isChecked() ? 0 : 1;
    m_placement.save();
    m_context.saveValues();
    m_context.closeSplash();
    event->accept();
}
