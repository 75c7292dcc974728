// The two manuals against the program as built: every control they name in square brackets
// exists in one of the program's windows, every command-line example is one the program
// accepts, and every line fits the manual viewer.
#include "accessories/about_dialog.h"
#include "accessories/manual_viewer.h"
#include "accessories/notebook.h"
#include "app/app_context.h"
#include "app/command_line.h"
#include "app/program_options.h"
#include "converter/locator_converter.h"
#include "geo/locator.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"
#include "test_context.h"

// The add-prefix dialog and the map selector are built in their own branches of work; the
// manuals describe them, so they are checked as soon as they are part of the program.
#if __has_include("prefix/add_prefix_dialog.h")
#include "prefix/add_prefix_dialog.h"
// initTestCase() builds the dialog only under this macro; without it, m_captions lacks the texts
// that no other window shows.
#define KESTRAVA_HAS_ADD_PREFIX 1
#endif
#if __has_include("map/map_selector.h")
#include "map/map_selector.h"
#define KESTRAVA_HAS_MAP_SELECTOR 1
#endif

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QString manualPath(const QString& name) { return QStringLiteral(KESTRAVA_DATA_DIR "/") + name; }

// Splits at LF alone: a CR would stay at the end of its line, and text ending in a line feed gives
// one empty last entry. A file that cannot be opened gives an empty list, from which the data
// functions make no rows; fitsTheViewer() opens each manual itself and fails in that case.
QStringList manualLines(const QString& name)
{
    QFile file(manualPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

// Lines indented by four blanks or more may be examples (file contents, command lines).
bool isExample(const QString& line) { return line.startsWith(QLatin1String("    ")) && !line.trimmed().isEmpty(); }

// A line of an example settings file: a section name alone on its line, or a comment.
bool isFileLine(const QString& line)
{
    // Matches "[Map]" but neither "[Map] opens" nor "[A] [B]", as the inner part stops at the
    // first closing bracket. controlsExist_data() skips matching lines, so a control named alone
    // on its line counts as a section name and gets no row.
    static const QRegularExpression Section(QStringLiteral("^\\[[^\\]]*\\]$"));
    const QString text = line.trimmed();
    return text.startsWith(u';') || Section.match(text).hasMatch();
}

// Drops the mnemonic marks, so that a button labelled, say, "&Calculate" matches "[Calculate]" in
// a manual.
QString caption(QString text)
{
    text.remove(u'&');
    return text.trimmed();
}

// The texts a user can see on a window: captions, frame titles, labels, tool tips, menu entries.
void collectCaptions(QWidget* window, QSet<QString>& captions)
{
    captions.insert(caption(window->windowTitle()));
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Tool tips are taken apart from the type test below, so one button can add both its tip
        // and its caption.
        if (!widget->toolTip().isEmpty())
            captions.insert(caption(widget->toolTip()));
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            captions.insert(caption(button->text()));
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            captions.insert(caption(frame->title()));
        else if (auto* label = qobject_cast<QLabel*>(widget))
            captions.insert(caption(label->text()));
    }
    const QList<QAction*> actions = window->findChildren<QAction*>();
    for (QAction* action : actions)
        captions.insert(caption(action->text()));
}

} // namespace

// Compares the manuals with the built program. initTestCase() runs first and gathers the window
// texts into m_captions; the tests after it read that set, the data files, the command-line
// functions and the finder's constants, so no window has to outlive initTestCase(). Three of the
// _data functions are fixed tables or, for controls and command lines, turn what they find in the
// manuals into rows, which makes each name or example pass or fail by itself.
class TstManuals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fitsTheViewer_data();
    void fitsTheViewer();
    void controlsExist_data();
    void controlsExist();
    void commandLineExamples_data();
    void commandLineExamples();
    void namesTheRequiredExamples_data();
    void namesTheRequiredExamples();
    void databaseExamplesAreRealLines();
    void hiddenQueryStatusAsBuilt();

private:
    std::unique_ptr<TestContext> m_t;
    QSet<QString> m_captions;
};

void TstManuals::initTestCase()
{
    m_t = std::make_unique<TestContext>();
    m_t->copyData(QStringLiteral("country.txt"));
    AppContext& context = m_t->context;

    // The texts are taken right after construction and no window is shown: a caption set only
    // later, on show or on a click, is not in the set.
    PrefixFinderWindow finder(context);
    collectCaptions(&finder, m_captions);
    MapWindow map(context);
    collectCaptions(&map, m_captions);
    LocatorConverter converter(context);
    collectCaptions(&converter, m_captions);
    {
        Notebook notebook(context);
        collectCaptions(&notebook, m_captions);
    }
    ManualViewer help(context);
    collectCaptions(&help, m_captions);
    AboutDialog about(context);
    collectCaptions(&about, m_captions);
#ifdef KESTRAVA_HAS_ADD_PREFIX
    AddPrefixDialog addPrefix(context);
    collectCaptions(&addPrefix, m_captions);
#endif
#ifdef KESTRAVA_HAS_MAP_SELECTOR
    MapSelector selector(context);
    collectCaptions(&selector, m_captions);
#endif
}

void TstManuals::cleanupTestCase()
{
    // Objects handed to deleteLater() may still refer to the context, so they are deleted before
    // it goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_t.reset();
}

void TstManuals::fitsTheViewer_data()
{
    QTest::addColumn<QString>("manual");
    QTest::newRow("prefix finder") << "quorvel.txt";
    QTest::newRow("locator map") << "varnhold.txt";
}

void TstManuals::fitsTheViewer()
{
    QFETCH(QString, manual);
    QFile file(manualPath(manual));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An empty or cut-down file would pass the width checks below; the size floor catches it.
    QVERIFY(bytes.size() > 4000);
    // A byte that is not valid UTF-8 decodes to U+FFFD and comes back as three other bytes. A
    // Latin-1 0xFC, for example, returns as EF BF BD and the comparison fails.
    QVERIFY2(QString::fromUtf8(bytes).toUtf8() == bytes, "the manual is UTF-8 text");
    const QStringList lines = manualLines(manual);
    for (int i = 0; i < lines.size(); ++i) {
        // 72 is the width the viewer's own test reserves in its text box. The size counts UTF-16
        // units, which equal columns for plain text; a tab counts as one but can take more, hence
        // the next check.
        QVERIFY2(lines[i].size() <= 72, qPrintable(QStringLiteral("line %1 is wider than 72 columns").arg(i + 1)));
        QVERIFY2(!lines[i].contains(u'\t'), qPrintable(QStringLiteral("line %1 holds a tab").arg(i + 1)));
    }
}

// A name repeated within one manual gives a single row; a name found in both manuals gives two,
// kept apart by the file name in the tag.
void TstManuals::controlsExist_data()
{
    QTest::addColumn<QString>("name");
    static const QRegularExpression Bracketed(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    for (const QString& manual : {QStringLiteral("quorvel.txt"), QStringLiteral("varnhold.txt")}) {
        const QStringList lines = manualLines(manual);
        QSet<QString> seen;
        for (int i = 0; i < lines.size(); ++i) {
            if (isFileLine(lines[i]))
                continue;
            // A name may be broken over two lines: join the line with the next one.
            const QString text = lines[i] + (i + 1 < lines.size() && !isFileLine(lines[i + 1])
                                                 ? QStringLiteral(" ") + lines[i + 1].trimmed()
                                                 : QString());
            for (const QRegularExpressionMatch& match : Bracketed.globalMatch(text)) {
                // The joined text also holds the next line, whose names get their own turn. "press
                // [Show" and "map] now" give "press [Show map] now": the match starts at 6, inside
                // the 11 characters of the first line, and is kept. A match starting at 11 or
                // beyond is left to the next round.
                if (match.capturedStart() >= lines[i].size() || seen.contains(match.captured(1)))
                    continue;
                seen.insert(match.captured(1));
                QTest::addRow("%s: %s", qPrintable(manual), qPrintable(match.captured(1))) << match.captured(1);
            }
        }
    }
}

void TstManuals::controlsExist()
{
    QFETCH(QString, name);
    QVERIFY2(m_captions.contains(name), qPrintable(QStringLiteral("no control named \"%1\"").arg(name)));
}

void TstManuals::commandLineExamples_data()
{
    QTest::addColumn<QString>("arguments");
    // From "    kestrava DL/X1" this captures "DL/X1". The pattern accepts any leading white
    // space; isExample() is what demands four blanks, so a less indented sentence that begins with
    // the program's name gives no row.
    static const QRegularExpression Example(QStringLiteral("^\\s+kestrava\\s+(.+)$"));
    for (const QString& manual : {QStringLiteral("quorvel.txt"), QStringLiteral("varnhold.txt")}) {
        for (const QString& line : manualLines(manual)) {
            const QRegularExpressionMatch match = Example.match(line);
            if (isExample(line) && match.hasMatch())
                QTest::addRow("%s: %s", qPrintable(manual), qPrintable(match.captured(1))) << match.captured(1);
        }
    }
}

void TstManuals::commandLineExamples()
{
    QFETCH(QString, arguments);
    if (arguments.startsWith(QLatin1String("--"))) {
        // A command that runs without a window: read as the program reads it, and used rightly.
        const ProgramOptions options = parseProgramOptions(arguments.split(u' ', Qt::SkipEmptyParts));
        QVERIFY2(options.option == ProgramOption::Lookup || options.option == ProgramOption::UpdateCountry ||
                     options.option == ProgramOption::Turn || options.option == ProgramOption::Help ||
                     options.option == ProgramOption::Version,
                 qPrintable(arguments));
        return;
    }
    // The stored choice is 0, which opens the finder when nothing else decides, so a map result
    // below has to come from the argument itself.
    const StartupDecision decision =
        decideStartup(argumentText(arguments.split(u' ', Qt::SkipEmptyParts)), /*startupChoice=*/0);
    QVERIFY(!decision.startupArgument.isEmpty());
    if (arguments.startsWith(QLatin1String("/RUNLOC"), Qt::CaseInsensitive)) {
        // The map is opened with a locator it can calculate.
        QCOMPARE(decision.window, FirstWindow::Map);
        std::string locator = decision.startupArgument.toStdString();
        // Padding is applied to the local copy, so the length test still sees the locator as
        // decideStartup() returned it, 4 characters for JO20.
        geo::PadLocator(locator);
        QVERIFY2(decision.startupArgument.size() <= 6 && geo::CheckLocator(locator),
                 qPrintable(decision.startupArgument));
        return;
    }
    QCOMPARE(decision.window, FirstWindow::Finder);
    // A search key, optionally with a switch: "/", X or H, and a method digit 0 to 4.
    static const QRegularExpression Search(QStringLiteral("^[A-Z0-9]+(/[XH][0-4])?$"));
    QVERIFY2(Search.match(decision.startupArgument).hasMatch(), qPrintable(decision.startupArgument));
}

void TstManuals::namesTheRequiredExamples_data()
{
    QTest::addColumn<QString>("manual");
    QTest::addColumn<QString>("example");
    QTest::newRow("a prefix") << "quorvel.txt"
                              << "kestrava DL";
    QTest::newRow("a method switch") << "quorvel.txt"
                                     << "kestrava DL/X1";
    QTest::newRow("the hidden query") << "quorvel.txt"
                                      << "kestrava DL/H1";
    QTest::newRow("the map from the prefix finder manual") << "quorvel.txt"
                                                           << "kestrava /RUNLOC JO20";
    QTest::newRow("the entity lookup") << "quorvel.txt"
                                       << "kestrava --lookup DL1ABC";
    QTest::newRow("the country update") << "quorvel.txt"
                                        << "kestrava --update-country /home/me/Downloads/cty.dat";
    QTest::newRow("the map") << "varnhold.txt"
                             << "kestrava /RUNLOC JO20AW";
}

void TstManuals::namesTheRequiredExamples()
{
    QFETCH(QString, manual);
    QFETCH(QString, example);
    // The whole trimmed line has to equal the example, so "kestrava DL/X1" does not count for
    // "kestrava DL".
    bool found = false;
    for (const QString& line : manualLines(manual))
        found = found || (isExample(line) && line.trimmed() == example);
    QVERIFY2(found, qPrintable(example));
}

void TstManuals::databaseExamplesAreRealLines()
{
    QFile database(manualPath(QStringLiteral("country.txt")));
    QVERIFY(database.open(QIODevice::ReadOnly));
    // The database is split at CR LF so that no record keeps a CR, which would spoil the
    // comparison.
    const QStringList records = QString::fromUtf8(database.readAll()).split(QStringLiteral("\r\n"));
    int examples = 0;
    for (const QString& line : manualLines(QStringLiteral("quorvel.txt"))) {
        if (!line.startsWith(QLatin1String("     0000 ")))
            continue;
        ++examples;
        // mid(4) takes off the manual's indentation of four blanks. Five blanks stand before 0000,
        // so one remains, and it has to be in the record too.
        QVERIFY2(records.contains(line.mid(4)), qPrintable(line));
    }
    // Without a minimum, a manual whose examples lost their form would pass with nothing compared.
    QVERIFY(examples >= 2);
}

void TstManuals::hiddenQueryStatusAsBuilt()
{
    // Lines are joined by a blank so that a status text broken over two unindented lines is still
    // found.
    const QString manual = manualLines(QStringLiteral("quorvel.txt")).join(u' ');
    // The numbers come from the finder's constants, so changing one there fails here until the
    // manual follows.
    for (const QString& status : {QStringLiteral("%1 something was found").arg(PrefixFinderWindow::HiddenFound),
                                  QStringLiteral("%1 nothing was found").arg(PrefixFinderWindow::HiddenNotFound),
                                  QStringLiteral("%1 the database could not").arg(PrefixFinderWindow::HiddenFailed)})
        QVERIFY2(manual.contains(status), qPrintable(status));
}

QTEST_MAIN(TstManuals)
#include "tst_manuals.moc"
