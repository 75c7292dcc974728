// The prefix finder window driven as the user drives it: Find and the Auto escalation,
// messages, the output box, the start-up argument, Copy, Print and the locator hand-off.
#include "app/app_context.h"
#include "app/window_directory.h"
#include "common/clipboard_handoff.h"
#include "common/map_settings_file.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/station_dialog.h"
#include "common/text_file.h"
#include "prefix/prefix_finder_window.h"
#include "test_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

// Activates the window again after each message, as closing a real message box does
// (at most a few times, so a window that re-runs its work on activation ends anyway).
class ReactivatingPrompts : public RecordingPrompts {
public:
    // The base class records the message first, so it already counts in shown when the limit below
    // is checked. Reactivation happens before this call returns, that is, while the window's code
    // that asked for the message is still waiting for its answer.
    Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons) override
    {
        // Taken before the window is activated again: a message shown during the reactivation asks
        // for its own answer and cannot change the one returned here.
        const Answer answer = RecordingPrompts::show(parent, text, title, icon, buttons);
        // An empty function is skipped. With a window that shows one more message on each
        // activation, the calls nest at sizes 1, 2 and 3, and the fourth message returns without
        // reactivating.
        if (reactivate && shown.size() <= 3)
            reactivate();
        return answer;
    }
    std::function<void()> reactivate;
};

// A line as the output box shows it, 38 characters with its line end: the prefix from position 0,
// the DXCC prefix from 18, the CQ zone from 25 and the country from 29. In the database the same
// line has " 0000 " in front, which the output leaves out.
const QString DlLine = QStringLiteral("DL                DL     14  Germany\r\n");
// The blank after the country belongs to the expected text. Lines are compared character by
// character, so trimming the end of a line in the output would fail the tests that use this one.
const QString Dl1Line = QStringLiteral("DL1               DL     14  Germany \r\n");
// The long form of the nothing-found message, with a lone carriage return inside. It is due for an
// Exact search with Auto off, and once in the life of a window; otherwise the text is "Nothing
// Found".
const QString LongHint = QStringLiteral("Nothing Found.\rTry again with the 'Compare', 'Partial', 'Call', 'All Match' "
                                        "or enable Auto-search method...");

// Text on the clipboard has the platform's line ends (LF here).
QString onClipboard(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

} // namespace

// Each test function, and each row of a data table, runs between init() and cleanup(), so it gets
// a new context, a fresh copy of the fixture database and a new window. Settings, remembered
// methods and the "hint already shown" state therefore do not pass from one test to the next.
class TestPrefixFinderWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> m_t;
    // A guarded pointer: it turns null when the window is destroyed, by a test or by closing.
    // cleanup() relies on this to tell whether there is still a window to delete.
    QPointer<PrefixFinderWindow> m_form;

    // Dereferences without a check, so it may be called only while the window exists. A test that
    // deletes the window has to assign a new one to m_form first.
    PrefixFinderWindow& window() { return *m_form; }
    // Replaces the fixture's country.txt, after init() has already built the window. That works
    // because a search reads the file as it is at that moment. A failed write returns from this
    // helper only; the test is marked as failed but its next lines still run.
    void useDatabase(const QByteArray& bytes)
    {
        QVERIFY(textfile::writeBytes(m_t->path(QStringLiteral("country.txt")), bytes));
    }
    // Sets the text directly, without key events, and then searches by the user's entry point.
    // That matters for Auto: a user's search starts the escalation count afresh, while a search
    // from the start-up argument does not.
    void find(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        window().findFromUser();
    }
    // Reduces the recorded messages to text and title, so that one comparison checks their number,
    // order and wording together. Icons and buttons are not part of it and are checked apart where
    // they matter. The list is that of the context's own prompts; a test that puts another Prompts
    // object in place must read that one.
    QList<QPair<QString, QString>> messages() const
    {
        QList<QPair<QString, QString>> list;
        for (const auto& shown : m_t->prompts.shown)
            list.append({shown.text, shown.title});
        return list;
    }

private slots:
    // The fixture is copied before the window is built, so country.txt is there from the start.
    // Tests go on changing the context afterwards (StartupArgument, makePrinter,
    // clipboardHandOff), and the window has to see those changes, so it must keep working with
    // this same context.
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyFixture(QStringLiteral("prefix/country.txt"), QStringLiteral("country.txt"));
        m_form = new PrefixFinderWindow(m_t->context);
    }
    void cleanup()
    {
        // The window may be gone already. If it is still there, the delete-on-close attribute is
        // taken off first, so that the delete below is the only deletion, even if destroying the
        // window closes it.
        if (m_form) {
            m_form->setAttribute(Qt::WA_DeleteOnClose, false);
            delete m_form.data();
        }
        // After the window, because the window was built on this context and may still use it
        // while it is being destroyed.
        m_t.reset();
    }

    // The tool buttons and the picture open the companions for this window, as the directory is asked.
    void toolButtonsOpenTheCompanions_data()
    {
        // The control is found by its object name. The country column chooses the search field
        // before the click, and with it the box that must have the focus afterwards. Modality goes
        // through the table as an int, so the test casts the recorded value as well.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("country");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("modality");
        QTest::addColumn<int>("selector");
        QTest::newRow("Convert locator") << "Command10" << false << "converter" << int(Modality::Modal) << 0;
        QTest::newRow("Note-It") << "Command9" << false << "notebook" << int(Modality::Modeless) << 0;
        QTest::newRow("Note-It from the country field")
            << "Command9" << true << "notebook" << int(Modality::Modeless) << 0;
        // The one row that expects selector -1; the other companions are asked for with 0.
        QTest::newRow("Help") << "Command2" << false << "manual" << int(Modality::Modal) << -1;
        QTest::newRow("About") << "Command8" << true << "about" << int(Modality::Modal) << 0;
        QTest::newRow("the side picture") << "Image1" << false << "about" << int(Modality::Modal) << 0;
    }
    void toolButtonsOpenTheCompanions()
    {
        QFETCH(QString, control);
        QFETCH(bool, country);
        QFETCH(QString, opened);
        QFETCH(int, modality);
        QFETCH(int, selector);
        if (country)
            window().controls().countryOption->setChecked(true);
        window().controls().mapButton->setFocus(); // somewhere else than the search box
        auto* widget = window().findChild<QWidget*>(control);
        QVERIFY(widget);
        QVERIFY(widget->isEnabled());
        // Forgets requests made before the click, so that the comparison below proves that the
        // click itself opened one window and no second one.
        m_t->windows.requests.clear();
        // A mouse event instead of click(): the control is looked up as a plain QWidget, since the
        // side picture is in the table together with the buttons.
        QTest::mouseClick(widget, Qt::LeftButton);

        QCOMPARE(m_t->windows.names(), QStringList{opened});
        const RecordingWindowDirectory::Request& request = m_t->windows.requests.first();
        QCOMPARE(request.owner.data(), static_cast<QWidget*>(m_form.data()));
        QCOMPARE(int(request.modality), modality);
        QCOMPARE(request.selector, selector);
        // The search box has the focus first, so it has it again when a modal companion closes.
        QCOMPARE(window().focusWidget(), country ? window().controls().countryBox : window().controls().prefixBox);
        QVERIFY(m_t->prompts.shown.isEmpty());
    }

    // The state of a window that has neither stored settings nor a start-up argument: prefix
    // field, Exact, Auto on, own font on, Clear Next Output on. Many other tests build on these
    // defaults without setting them again.
    void controlsAtStart()
    {
        QVERIFY(window().controls().prefixOption->isChecked());
        QVERIFY(window().controls().methodOption(quorvel::Method::Exact)->isChecked());
        QVERIFY(window().controls().autoSearch->isChecked());
        QVERIFY(window().controls().userFontSwitch->isChecked());
        QVERIFY(window().controls().clearNextOutput->isChecked());
        // 9045 x 6675 twips with the title bar and borders, as the map window counts its size, and
        // the entity line below the output frame, empty before a search.
        const QLabel* entityLine = window().controls().entityLine;
        // At 15 twips to a pixel the old size is 603 x 445 pixels. Borders and title bar take 6
        // and 32 of them, which leaves 597 x 413. The entity line's height depends on the font, so
        // it is read from the label and added instead of being written as a number.
        QCOMPARE(window().size(), QSize(597, 413 + entityLine->height()));
        // The line starts 4 pixels from the left and is 589 wide, so 4 of the 597 pixels remain on
        // the right too. This width is what limits how much of the entity text can be shown.
        QCOMPARE(entityLine->geometry(), QRect(4, 412, 589, entityLine->height()));
        QVERIFY(entityLine->geometry().top() > window().controls().outputFrame->geometry().bottom());
        QVERIFY(entityLine->height() >= entityLine->fontMetrics().height());
        QVERIFY(entityLine->text().isEmpty());
        // Either half is enough. It fails only when the action is enabled although there is no
        // entity under the point that could be handed to the map.
        QVERIFY(!window().controls().showOnMapAction->isEnabled() || window().mapTargetAt(QPoint(10, 10)).isEmpty());
        QCOMPARE(window().controls().outputBox->geometry(), QRect(8, 32, 577, 189));
        // Only the start and the end of the title are fixed; the text between them is left open.
        // The check for double blanks catches a middle part that came out empty but kept the
        // blanks around it.
        QVERIFY(window().windowTitle().startsWith(QStringLiteral("Kestrava 1.0 ")));
        QVERIFY(window().windowTitle().endsWith(QStringLiteral("|- Quorvel -|")));
        QVERIFY2(!window().windowTitle().contains(QStringLiteral("  ")), qPrintable(window().windowTitle()));
        // These limits hold for typing. A longer key from the start-up argument is still shown and
        // searched whole, which has its own test.
        QCOMPARE(window().controls().prefixBox->maxLength(), 10);
        QCOMPARE(window().controls().countryBox->maxLength(), 40);
        QCOMPARE(window().controls().locatorBox->maxLength(), 6);
        QCOMPARE(window().controls().methodOption(quorvel::Method::Partial)->toolTip(),
                 QStringLiteral("Search a partial match anywhere in a prefix/country "));
        // Yellow marks the box of the chosen search field; the boxes of the other fields are
        // white. The prefix field is chosen at the start.
        QCOMPARE(window().controls().prefixBox->palette().color(QPalette::Base), QColor(255, 255, 0));
        // The output is laid out in columns by character position, and the headings stand at fixed
        // places above it, so a proportional font would break the alignment.
        QVERIFY(QFontInfo(window().controls().outputBox->font()).fixedPitch());
        // Every button can be pressed.
        for (QWidget* tool : {static_cast<QWidget*>(window().controls().findButton),
                              static_cast<QWidget*>(window().controls().mapButton),
                              static_cast<QWidget*>(window().controls().saveSettingsButton),
                              static_cast<QWidget*>(window().controls().addEditDxccButton),
                              static_cast<QWidget*>(window().controls().converterButton),
                              static_cast<QWidget*>(window().controls().notebookButton),
                              static_cast<QWidget*>(window().controls().manualButton),
                              static_cast<QWidget*>(window().controls().aboutButton),
                              static_cast<QWidget*>(window().controls().aboutPicture)})
            QVERIFY2(tool->isEnabled(), qPrintable(tool->objectName()));
    }

    void headingsStandOverTheirColumns()
    {
        // Each heading starts where its column's first character is drawn in the box.
        window().controls().outputBox->setPlainText(QStringLiteral("DL                DL     14  Germany"));
        // The numbers are character positions in the line above: "DL" and 16 blanks make 18, "DL"
        // and 5 blanks lead to 25, "14" and 2 blanks lead to 29.
        const QPair<QLabel*, int> headings[] = {{window().controls().prefixHeading, 0},
                                                {window().controls().dxccHeading, 18},
                                                {window().controls().cqHeading, 25},
                                                {window().controls().countryHeading, 29}};
        for (const auto& [label, column] : headings) {
            QTextCursor at(window().controls().outputBox->document());
            at.setPosition(column);
            // cursorRect() counts from the viewport, so the viewport's offset in the box and the
            // box's own position are added before the result can be compared with the label's x.
            // One pixel of difference is allowed, because glyph positions may be rounded.
            const int x = window().controls().outputBox->x() + window().controls().outputBox->viewport()->x() +
                          window().controls().outputBox->cursorRect(at).x();
            QVERIFY2(qAbs(label->x() - x) <= 1, qPrintable(label->objectName()));
        }
        // The first heading sits where the box's text starts.
        const QRect caret =
            window().controls().outputBox->cursorRect(QTextCursor(window().controls().outputBox->document()));
        // Exact, without the pixel of tolerance: column 0 has no character widths before it that
        // could be rounded.
        QCOMPARE(window().controls().prefixHeading->x(),
                 window().controls().outputBox->x() + window().controls().outputBox->viewport()->x() + caret.x());
    }

    // One hit by Exact, then a miss with Auto off. The miss shows that the box is cleared by a
    // search that finds something and not by the start of a search, even with Clear Next Output
    // ticked.
    void findShowsHitsAndCaption()
    {
        find(window().controls().prefixBox, QStringLiteral("dl"));
        QCOMPARE(window().controls().prefixBox->text(), QStringLiteral("DL"));
        QCOMPARE(window().outputText(), DlLine);
        QCOMPARE(window().controls().outputFrame->title(), QStringLiteral("Output 1 Found"));
        QVERIFY(m_t->prompts.shown.isEmpty());
        // After a search the key is selected, so the next letter typed replaces it.
        QCOMPARE(window().controls().prefixBox->selectedText(), QStringLiteral("DL"));
        // A scan without hits leaves the caption standing.
        window().controls().autoSearch->setChecked(false);
        find(window().controls().prefixBox, QStringLiteral("QQ"));
        QCOMPARE(window().controls().outputFrame->title(), QStringLiteral("Output 1 Found"));
        QCOMPARE(window().outputText(), DlLine);
    }

    // An empty box is refused before any scan: Auto is on, yet there is one message and no
    // escalation. The rule is for the user's Find only. The start-up argument /RUNLOC also leaves
    // the prefix box empty, and there the empty key is searched and lists every line.
    void emptyBoxes()
    {
        find(window().controls().prefixBox, QString());
        QCOMPARE(messages(),
                 (QList<QPair<QString, QString>>{{QStringLiteral("Please enter a prefix of at least 1 character."),
                                                  QStringLiteral("Type prefix")}}));
        QCOMPARE(m_t->prompts.shown.first().icon, Prompts::Icon::Warning);
        // Emptied so that the second comparison holds the country message alone.
        m_t->prompts.shown.clear();
        window().controls().countryOption->setChecked(true);
        find(window().controls().countryBox, QString());
        QCOMPARE(messages(), (QList<QPair<QString, QString>>{
                                 {QStringLiteral("Please enter a country name of at least 1 character."),
                                  QStringLiteral("Type Country")}}));
    }

    void countryField()
    {
        window().controls().countryOption->setChecked(true);
        // The setting follows the option button at once, before any search. The fields are stored
        // as 0 for prefix, 1 for country and 2 for locator.
        QCOMPARE(window().settings().searchField, std::int16_t(1));
        find(window().controls().countryBox, QStringLiteral("germany"));
        QCOMPARE(window().controls().countryBox->text(), QStringLiteral("GERMANY"));
        QCOMPARE(window().outputText(), DlLine);
        window().controls().methodOption(quorvel::Method::Call)->setChecked(true);
        // With Auto on, the miss by Call would go on to Exact, which does find GERMANY, and the
        // test would no longer say anything about Call.
        window().controls().autoSearch->setChecked(false);
        find(window().controls().countryBox, QStringLiteral("GERMANY"));
        QCOMPARE(window().outputText(), DlLine); // Call never finds a country
    }

    void escalationFindsByCompare()
    {
        // Exact KH finds nothing (the file holds KH6): Exact again, then Compare finds it.
        find(window().controls().prefixBox, QStringLiteral("KH"));
        // The method that found the hit stays selected, in the option buttons and in the settings;
        // it does not return to the Exact the user started with. Compare is stored as 4.
        QVERIFY(window().controls().methodOption(quorvel::Method::Compare)->isChecked());
        QCOMPARE(window().settings().searchMethod, std::int16_t(4));
        QCOMPARE(window().outputText(), QStringLiteral("KH6               KH6    31  Hawaii\r\n"));
        QVERIFY(m_t->prompts.shown.isEmpty());
        // Cleared by the hit, then remembered again by the lines after it: a later chain that finds
        // nothing ends with Compare selected again, whatever method it started from.
        window().controls().clearNextOutput->setChecked(true);
        // Starts from Partial on purpose. If the chain went back to the method the user had
        // chosen, Partial would be selected at the end; Compare shows that the method remembered
        // at the last hit decides.
        window().controls().methodOption(quorvel::Method::Partial)->setChecked(true);
        find(window().controls().prefixBox, QStringLiteral("QQ"));
        QVERIFY(window().controls().methodOption(quorvel::Method::Compare)->isChecked());
        // The old hits are still there, because none of the scans for QQ found anything that could
        // replace them.
        QCOMPARE(window().outputText(), QStringLiteral("KH6               KH6    31  Hawaii\r\n"));
        m_t->prompts.shown.clear();
        // Appending mode shows that the hits were added once.
        window().controls().clearNextOutput->setChecked(false);
        window().controls().methodOption(quorvel::Method::Exact)->setChecked(true);
        // Emptied by hand, since appending mode keeps old text. Finding KH takes nested searches
        // (Exact, Exact again, Compare); if an outer one also wrote the hits after the inner one
        // returned, the line would stand here twice.
        window().controls().outputBox->clear();
        find(window().controls().prefixBox, QStringLiteral("KH"));
        QCOMPARE(window().outputText(), QStringLiteral("KH6               KH6    31  Hawaii\r\n"));
    }

    // The chain runs Exact, Compare, Partial, Call, Any after the user's own method has failed,
    // whatever that method was. Each row has a key that one of the later methods is the first to
    // find. The options by object name: Option3 is Exact, Option4 Partial, Option5 Any, Option6
    // Compare and Option8 Call.
    void escalationOrder_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("finder");
        // key, the method that finds it after the user's method failed, and the chain's last count.
        QTest::newRow("Partial finds 1X after Exact, Compare") << "Option8"
                                                               << "1X"
                                                               << "Option4";
        QTest::newRow("Call finds K9ABC") << "Option3"
                                          << "K9ABC"
                                          << "Option8";
        // The key runs across two columns of the Hawaii line: the end of KH6 in the DXCC column,
        // four blanks, and the 3 of zone 31. The methods before Any do not find such a key.
        QTest::newRow("Any finds H6    3") << "Option3"
                                           << "H6    3"
                                           << "Option5";
    }
    void escalationOrder()
    {
        QFETCH(QString, start);
        QFETCH(QString, key);
        QFETCH(QString, finder);
        window().findChild<QRadioButton*>(start)->setChecked(true);
        // Cut to what the prefix box can hold. The keys in the table have at most 7 characters, so
        // nothing is lost now; a longer key in a new row would be searched by its first 10.
        find(window().controls().prefixBox, key.left(10));
        QVERIFY2(window().findChild<QRadioButton*>(finder)->isChecked(), qPrintable(finder));
        QVERIFY(m_t->prompts.shown.isEmpty());
        QVERIFY(!window().outputText().isEmpty());
    }

    // Follows one window through three searches, so the order counts: a user's search that fails
    // with every method, then a start-up argument that must not escalate, then user's searches
    // that must escalate again. The methods are stored as Exact 1, Partial 2, Any 3, Compare 4 and
    // Call 5.
    void escalationThatFindsNothing()
    {
        window().controls().methodOption(quorvel::Method::Partial)->setChecked(true); // the user's method: Partial
        QList<std::int16_t> methods;
        // Records the stored method at the moment Any becomes selected. The expected list holds a
        // single 3, so Any is reached once, and the setting is already updated when this slot
        // runs, which was connected after the window was built.
        connect(window().controls().methodOption(quorvel::Method::Any), &QRadioButton::toggled, this, [&](bool on) {
            if (on)
                methods << window().settings().searchMethod;
        });
        find(window().controls().prefixBox, QStringLiteral("QQ"));
        // Five more scans; the innermost (Any) reports with the short message, then Partial comes back.
        QCOMPARE(messages(),
                 (QList<QPair<QString, QString>>{{QStringLiteral("Nothing Found"), QStringLiteral("Find")}}));
        QCOMPARE(m_t->prompts.shown.first().icon, Prompts::Icon::Warning);
        QVERIFY(window().controls().methodOption(quorvel::Method::Partial)->isChecked());
        QCOMPARE(window().settings().searchMethod, std::int16_t(2));
        QCOMPARE(methods, QList<std::int16_t>{3});
        QVERIFY(window().outputText().isEmpty());
        // No search in this window has found anything yet, so the caption still has no count.
        QCOMPARE(window().controls().outputFrame->title(), QStringLiteral("Output"));
        // The long hint was not due (the innermost method was Any): the first Exact search without a
        // hit and Auto off still shows it.
        QList<std::int16_t> selected;
        // Connects to every method button. Each slot keeps its own copy of the number, because
        // info ends with the loop; the numbers all go into the one list. toggled is emitted only
        // on a change, so selecting a method that is already selected adds nothing.
        for (const quorvel::MethodInfo& info : quorvel::Methods)
            connect(window().controls().methodOption(info.method), &QRadioButton::toggled, this,
                    [&, number = info.settingsNumber](bool on) {
                        if (on)
                            selected << number;
                    });
        // A search that is not the user's (a start-up argument) after the spent chain reports at once,
        // without trying another method.
        m_t->prompts.shown.clear();
        // An argument without a switch searches by Compare. That is why the message is the short
        // one: the long hint belongs to Exact.
        m_t->context.values.StartupArgument = QStringLiteral("QQ");
        window().applyStartupArgument();
        QCOMPARE(messages(),
                 (QList<QPair<QString, QString>>{{QStringLiteral("Nothing Found"), QStringLiteral("Find")}}));
        QCOMPARE(selected, QList<std::int16_t>{4}); // Compare for the argument, then Compare remembered
        QVERIFY(window().controls().methodOption(quorvel::Method::Compare)->isChecked());
        // The user's next search starts the count afresh and escalates again.
        m_t->prompts.shown.clear();
        selected.clear();
        window().controls().methodOption(quorvel::Method::Partial)->setChecked(true);
        find(window().controls().prefixBox, QStringLiteral("KH"));
        QCOMPARE(window().outputText(), QStringLiteral("KH6               KH6    31  Hawaii\r\n"));
        QVERIFY(window().controls().methodOption(quorvel::Method::Partial)->isChecked()); // Partial finds it at once
        find(window().controls().prefixBox, QStringLiteral("QQ"));
        // The first 2 comes from ticking Partial by hand above. KH is found by Partial, which
        // changes nothing. For QQ the chain then selects 1, 4, 2, 5 and 3, that is Exact, Compare,
        // Partial, Call, Any, and the last 2 is the return to Partial, remembered at the KH hit.
        QCOMPARE(selected, (QList<std::int16_t>{2, 1, 4, 2, 5, 3, 2}));
        QCOMPARE(m_t->prompts.shown.size(), 1);
        QVERIFY(window().controls().methodOption(quorvel::Method::Partial)->isChecked()); // the method remembered since
                                                                                          // the last hit
    }

    void hintShownOnce()
    {
        // With Auto on, a failed Exact search would escalate, and the message would come from Any,
        // which gives the short text; the hint would not be seen.
        window().controls().autoSearch->setChecked(false);
        find(window().controls().prefixBox, QStringLiteral("QQ"));
        find(window().controls().prefixBox, QStringLiteral("QQ"));
        QCOMPARE(messages(),
                 (QList<QPair<QString, QString>>{{LongHint, QStringLiteral("Find")},
                                                 {QStringLiteral("Nothing Found"), QStringLiteral("Find")}}));
        QCOMPARE(m_t->prompts.shown[0].icon, Prompts::Icon::Information);
        QCOMPARE(m_t->prompts.shown[1].icon, Prompts::Icon::Warning);
        QVERIFY(window().controls().methodOption(quorvel::Method::Exact)->isChecked()); // Auto off: the method stays
        // Shown once for the life of the window: later Exact searches without a hit get the short one.
        find(window().controls().prefixBox, QStringLiteral("QQ"));
        QCOMPARE(m_t->prompts.shown.size(), 3);
        QCOMPARE(m_t->prompts.shown[2].text, QStringLiteral("Nothing Found"));
    }

    void outputLimit()
    {
        // Each line gives 38 characters of output, so 1000 hits make 38000, above the limit of
        // 32000. The cut goes by characters and not by lines: 842 whole lines are 31996
        // characters, and 4 more come from the next line.
        QByteArray bytes;
        for (int i = 0; i < 1000; ++i)
            bytes += " 0000 DL                DL     14  Germany\r\n";
        useDatabase(bytes);
        find(window().controls().prefixBox, QStringLiteral("DL"));
        QCOMPARE(messages(), (QList<QPair<QString, QString>>{
                                 {QStringLiteral("Sorry, a bit to many items found to display them all. Narrow down "
                                                 "your search."),
                                  QStringLiteral("To many items found")}}));
        QCOMPARE(window().outputText().size(), 32000);
        // The caption counts all hits, also those whose text was cut off.
        QCOMPARE(window().controls().outputFrame->title(), QStringLiteral("Output 1000 Found"));
        QVERIFY(window().outputText().startsWith(DlLine + DlLine));
        // The hidden query answers with the same 32000 characters.
        m_t->context.values.StartupArgument = QStringLiteral("DL/H1");
        // The hidden query hands its answer over as one text, and the limit applies to it before
        // it is handed over, not only to what the box displays.
        window().applyStartupArgument();
        QCOMPARE(m_t->clipboard.texts.size(), 1);
        QCOMPARE(m_t->clipboard.texts.first().size(), 32000);
        QCOMPARE(m_t->clipboard.texts.first(), window().outputText());
    }

    // Both rows fail when the file is opened, but with different error numbers in the title; the
    // message text is the same.
    void unreadableDatabase_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("title");
        QTest::newRow("missing") << false << "Error nr:53";
        QTest::newRow("a folder named country.txt") << true << "Error nr:75";
    }
    void unreadableDatabase()
    {
        QFETCH(bool, folder);
        QFETCH(QString, title);
        // Marks the box, so that the comparison at the end shows that a search which could not
        // read the database leaves the output alone.
        window().controls().outputBox->setPlainText(QStringLiteral("before"));
        QFile::remove(m_t->path(QStringLiteral("country.txt")));
        if (folder)
            QVERIFY(QDir(m_t->dir.path()).mkdir(QStringLiteral("country.txt")));
        find(window().controls().prefixBox, QStringLiteral("DL"));
        QCOMPARE(messages(),
                 (QList<QPair<QString, QString>>{{QStringLiteral("Error when opening database file."), title}}));
        QCOMPARE(m_t->prompts.shown.first().icon, Prompts::Icon::Warning);
        // An error ends the search. Trying the next method on the same file could only repeat the
        // message, and just one is expected, although Auto is on.
        QVERIFY(window().controls().methodOption(quorvel::Method::Exact)->isChecked()); // no escalation
        QCOMPARE(window().controls().outputBox->toPlainText(), QStringLiteral("before"));
        // The failed search returns early, and on that way out too the wait cursor must be taken
        // back.
        QVERIFY(window().cursor().shape() != Qt::WaitCursor);
    }

    void databaseFoundWhateverTheCase()
    {
        // Where file names differ by case, country.txt no longer exists under the name the other
        // tests use, so the search has to find the file by comparing names without regard to case.
        QVERIFY(QFile::rename(m_t->path(QStringLiteral("country.txt")), m_t->path(QStringLiteral("COUNTRY.TXT"))));
        find(window().controls().prefixBox, QStringLiteral("DL"));
        QCOMPARE(window().outputText(), DlLine);
    }

    // /X1 selects Exact, and the key has 11 letters. Exact refuses it with an error instead of
    // reporting a miss, and nothing escalates. The limit belongs to the method: the start-up key
    // VERYLONGPFX12 has 13 characters and is found by Compare. A /X switch silences nothing-found
    // messages, but not this error.
    void exactKeyOfElevenCharacters()
    {
        m_t->context.values.StartupArgument = QStringLiteral("ABCDEFGHIJK/X1");
        window().applyStartupArgument();
        QCOMPARE(messages(), (QList<QPair<QString, QString>>{
                                 {QStringLiteral("Error when opening database file."), QStringLiteral("Error nr:5")}}));
        QVERIFY(window().controls().methodOption(quorvel::Method::Exact)->isChecked());
        QVERIFY(window().outputText().isEmpty());
        QCOMPARE(window().controls().outputFrame->title(), QStringLiteral("Output"));
    }

    // Unticked, the results of several searches add up in the order of the searches; ticked, the
    // next hits replace everything.
    void clearNextOutput()
    {
        window().controls().clearNextOutput->setChecked(false);
        find(window().controls().prefixBox, QStringLiteral("DL"));
        find(window().controls().prefixBox, QStringLiteral("DL1"));
        QCOMPARE(window().outputText(), DlLine + Dl1Line);
        window().controls().clearNextOutput->setChecked(true);
        find(window().controls().prefixBox, QStringLiteral("DL1"));
        QCOMPARE(window().outputText(), Dl1Line);
    }

    void outputBoxFull()
    {
        window().controls().clearNextOutput->setChecked(false);
        // The first hit has 38 characters and fits. Adding the second would make 76, more than 50,
        // so it is refused as a whole: the box keeps the one line, and a message tells the user to
        // tick Clear Next Output.
        window().setOutputBoxLimit(50);
        find(window().controls().prefixBox, QStringLiteral("DL"));
        find(window().controls().prefixBox, QStringLiteral("DL"));
        QCOMPARE(window().outputText(), DlLine);
        QCOMPARE(messages(), (QList<QPair<QString, QString>>{
                                 {QStringLiteral("To many items displayed in the Output-window. Click on 'Clear Next "
                                                 "Output'..."),
                                  QStringLiteral("To many items found in total 7")}}));
    }

    void startupArgument_data()
    {
        // The argument is a key with an optional switch after a slash. The method, box and output
        // columns are what the window must show afterwards, and messages counts the messages
        // during start-up. Of switchText the test uses only whether it is empty.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("autoSearch");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("switchText");
        QTest::addColumn<int>("messages");
        QTest::newRow("DL: Compare") << "DL" << true << "Option6"
                                     << "DL" << (DlLine + Dl1Line) << "" << 0;
        // The start-up key is searched as it was given, not upper-cased, and "dl" does not match
        // the upper-case DL lines. With Auto off that is one nothing-found message.
        QTest::newRow("dl without Auto: nothing") << "dl" << false << "Option6"
                                                  << "dl"
                                                  << ""
                                                  << "" << 1;
        // The same key with Auto on: Compare misses "dl" first, then the escalation runs Find,
        // which upper-cases the box, and Exact finds DL. So Exact ends up selected, and only the
        // DL line is listed, without DL1.
        QTest::newRow("dl with Auto: nested Find upper-cases") << "dl" << true << "Option3"
                                                               << "DL" << DlLine << "" << 0;
        QTest::newRow("DL/X1: Exact") << "DL/X1" << true << "Option3"
                                      << "DL" << DlLine << "/X1" << 0;
        // The switch may be in lower case. Partial finds L1 inside DL1 and also in a database line
        // written in lower case, which is put out as it stands in the file.
        QTest::newRow("DL/x2: Partial") << "L1/x2" << true << "Option4"
                                        << "L1"
                                        << (Dl1Line + QStringLiteral("l1x               lu     13  argentina\r\n"))
                                        << "/X2" << 0;
        // A /X number that names no method leaves the selection alone, so the default Exact does
        // the search and finds DL only.
        QTest::newRow("DL/X9: method unchanged") << "DL/X9" << true << "Option3"
                                                 << "DL" << DlLine << "/X9" << 0;
        // The switch without a number keeps the Compare of a plain argument. The miss would give a
        // message with Auto off, but the switch suppresses it.
        QTest::newRow("QQ/X: no message") << "QQ/X" << false << "Option6"
                                          << "QQ"
                                          << ""
                                          << "/X" << 0;
    }
    void startupArgument()
    {
        QFETCH(QString, argument);
        QFETCH(bool, autoSearch);
        QFETCH(QString, method);
        QFETCH(QString, box);
        QFETCH(QString, output);
        QFETCH(QString, switchText);
        QFETCH(int, messages);
        window().controls().autoSearch->setChecked(autoSearch);
        m_t->context.values.StartupArgument = argument;
        // Goes through activate(), as the first activation of a real window does, so the argument
        // is applied and taken out of the context in one step. The window must then be visible and
        // must not have asked to exit; both belong to arguments without /H.
        window().activate();
        QVERIFY2(window().findChild<QRadioButton*>(method)->isChecked(), qPrintable(method));
        QCOMPARE(window().controls().prefixBox->text(), box);
        QCOMPARE(window().outputText(), output);
        QCOMPARE(m_t->prompts.shown.size(), messages);
        QVERIFY(m_t->context.values.StartupArgument.isEmpty());
        QVERIFY(window().isVisible());
        QVERIFY(m_t->exits.isEmpty());
        // A switch silences the nothing-found messages from now on.
        window().controls().autoSearch->setChecked(false);
        window().controls().methodOption(quorvel::Method::Partial)->setChecked(true);
        find(window().controls().prefixBox, QStringLiteral("QQ"));
        // Partial with Auto off finds no QQ, which normally gives one more message. For example
        // the row DL expects 0 + 1, and the row DL/X1 expects 0 + 0.
        QCOMPARE(m_t->prompts.shown.size(), messages + (switchText.isEmpty() ? 1 : 0));
    }

    // The argument has no key in front of the slash, so the prefix box stays empty, and Compare
    // with an empty key matches every line: the 12 entries of the fixture.
    void runlocListsEverythingAndSilencesMessages()
    {
        m_t->context.values.StartupArgument = QStringLiteral("/RUNLOC");
        window().applyStartupArgument();
        QVERIFY(window().controls().prefixBox->text().isEmpty());
        QVERIFY(window().controls().methodOption(quorvel::Method::Compare)->isChecked());
        QCOMPARE(window().controls().outputFrame->title(), QStringLiteral("Output 12 Found"));
        // No nothing-found message for the life of the window.
        window().controls().autoSearch->setChecked(false);
        window().controls().methodOption(quorvel::Method::Exact)->setChecked(true);
        // Searched twice, because the first Exact miss with Auto off would show the long hint and
        // the second the short message; both have to stay away.
        find(window().controls().prefixBox, QStringLiteral("QQ"));
        find(window().controls().prefixBox, QStringLiteral("QQ"));
        QVERIFY(m_t->prompts.shown.isEmpty());
    }

    // The exit status tells the caller how it went: 0 for a hit, 1 for a search that ran and found
    // nothing, 2 when the search failed or the answer could not be written. The answer text alone
    // does not tell a miss from a failure, since both say "/H1 not found!".
    void hiddenMode_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("database"); // "fixture", "missing" or "folder"
        QTest::addColumn<bool>("outputWritten");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("messages"); // titles, in order
        QTest::newRow("hit") << "DL/H1"
                             << "fixture" << true << DlLine << 0 << QStringList{};
        QTest::newRow("no hit") << "#1/H1"
                                << "fixture" << true << "/H1 not found!" << 1 << QStringList{};
        // The switch is taken in lower case and without a number.
        QTest::newRow("lower-case switch") << "DL1/h"
                                           << "fixture" << true << Dl1Line << 0 << QStringList{};
        QTest::newRow("database missing: a failure, not a miss")
            << "DL/H1"
            << "missing" << true << "/H1 not found!" << 2 << QStringList{"Error nr:53"};
        QTest::newRow("database is a folder")
            << "DL/H1"
            << "folder" << true << "/H1 not found!" << 2 << QStringList{"Error nr:75"};
        // The scan failed with an error number: a failure (2), not an answer that nothing was found.
        QTest::newRow("key too long for Exact: a failure")
            << "ABCDEFGHIJK/H1"
            << "fixture" << true << "/H1 not found!" << 2 << QStringList{"Error nr:5"};
        // The answer is right and was handed over, but the caller may not have received it, so the
        // status is 2 and not 0.
        QTest::newRow("answer found but not written") << "DL/H1"
                                                      << "fixture" << false << DlLine << 2 << QStringList{};
        QTest::newRow("answer not found and not written")
            << "#1/H1"
            << "fixture" << false << "/H1 not found!" << 2 << QStringList{};
    }
    void hiddenMode()
    {
        QFETCH(QString, argument);
        QFETCH(QString, database);
        QFETCH(bool, outputWritten);
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(QStringList, messages);
        if (database != QLatin1String("fixture"))
            QVERIFY(QFile::remove(m_t->path(QStringLiteral("country.txt"))));
        if (database == QLatin1String("folder"))
            QVERIFY(QDir(m_t->dir.path()).mkdir(QStringLiteral("country.txt")));
        // All of this has to be in place before activate(), because that one call runs the whole
        // hidden query: search, hand-over of the answer and exit status.
        m_t->clipboard.outputWritten = outputWritten;
        m_t->context.values.StartupArgument = argument;
        window().activate();
        QCOMPARE(m_t->clipboard.texts, QStringList{answer});
        // The exit is recorded instead of ending the process. Exactly one is expected, so no
        // second exit may follow, also after an error message.
        QCOMPARE(m_t->exits, QList<int>{status});
        QVERIFY(!window().isVisible());
        QStringList titles;
        for (const auto& shown : m_t->prompts.shown)
            titles << shown.title;
        QCOMPARE(titles, messages);
        // A hidden query must not change what the user's next normal start finds, such as the
        // method the switch selected.
        QVERIFY(m_t->store.writeOrder.isEmpty()); // nothing saved
    }

    void hiddenModeWithoutHandOffUsesTheClipboard()
    {
        // Without a hand-off object the answer goes to the application's clipboard. There the line
        // ends are converted to the platform's, hence the comparison with onClipboard().
        m_t->context.clipboardHandOff = nullptr;
        m_t->context.values.StartupArgument = QStringLiteral("DL/H1");
        window().applyStartupArgument();
        QCOMPARE(QGuiApplication::clipboard()->text(), onClipboard(DlLine));
    }

    void copy()
    {
        find(window().controls().prefixBox, QStringLiteral("DL"));
        window().controls().clearNextOutput->setChecked(false);
        find(window().controls().prefixBox, QStringLiteral("DL1"));
        // Nothing is selected, so Copy takes the whole output, here the lines of both searches.
        window().controls().copyButton->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), onClipboard(DlLine + Dl1Line));
        QTextCursor cursor(window().controls().outputBox->document());
        // The cursor starts at the top with its anchor there. Down takes in the first line with
        // its end, and three steps to the right add "DL1". With a selection, Copy takes just that
        // part.
        cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 3);
        window().controls().outputBox->setTextCursor(cursor);
        window().controls().copyButton->click();
        // Text handed to other programs has the platform's line end.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("DL                DL     14  Germany\nDL1"));
    }

    // With Clear Next Output unticked the new results are added below the old ones; the box shows
    // where they begin (at its top when enough of them follow).
    void appendedResultsAreShownFromTheirStart_data()
    {
        QTest::addColumn<int>("newLines");
        QTest::newRow("more new lines than the box shows") << 30;
        QTest::newRow("a few new lines") << 2;
    }
    void appendedResultsAreShownFromTheirStart()
    {
        QFETCH(int, newLines);
        QByteArray database;
        // Forty lines DL00 to DL39, more than the box can show at once, so that the new results
        // start outside the visible part unless the box scrolls to them. The number always has two
        // digits, which keeps the columns in place.
        for (int i = 0; i < 40; ++i)
            database += QStringLiteral(" 0000 DL%1              DL     14  Germany\r\n")
                            .arg(i, 2, 10, QLatin1Char('0'))
                            .toLatin1();
        for (int i = 0; i < newLines; ++i)
            database += QStringLiteral(" 0000 VE%1              VE     05  Canada\r\n")
                            .arg(i, 2, 10, QLatin1Char('0'))
                            .toLatin1();
        useDatabase(database);
        // The checks below compare positions in the viewport, which mean something only once the
        // window has been laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        window().controls().clearNextOutput->setChecked(false);
        // Compare finds all DL lines and all VE lines by their beginning; Exact would need the
        // full prefix, such as DL00.
        window().controls().methodOption(quorvel::Method::Compare)->setChecked(true);
        find(window().controls().prefixBox, QStringLiteral("DL"));
        find(window().controls().prefixBox, QStringLiteral("VE"));
        QCOMPARE(window().controls().outputBox->document()->blockCount(),
                 40 + newLines + 1); // and the empty line after the last end
        // Blocks are counted from 0, so the 40 old lines are blocks 0 to 39 and the first new line
        // is block 40.
        const QTextBlock first = window().controls().outputBox->document()->findBlockByNumber(40);
        QVERIFY(first.text().startsWith(QStringLiteral("VE00 ")));
        const QRect shown = window().controls().outputBox->viewport()->rect();
        QVERIFY(shown.contains(window().controls().outputBox->cursorRect(QTextCursor(first))));
        // Only with enough text below can the first new line be scrolled to the top. With 2 new
        // lines the box reaches its end before that, and it is enough that the line is visible.
        if (newLines > 20)
            QCOMPARE(window().controls().outputBox->cursorForPosition(QPoint(2, 2)).blockNumber(), 40);
    }

    void startupKeyLongerThanTheBoxIsShownAndSearchedWhole()
    {
        m_t->context.values.StartupArgument = QStringLiteral("VERYLONGPFX12");
        // The key has 13 characters, more than the 10 the prefix box takes from the keyboard.
        // Without a switch it is searched by Compare, which also stays selected for the search by
        // Enter below.
        window().activate();
        QCOMPARE(window().controls().prefixBox->text(), QStringLiteral("VERYLONGPFX12"));
        QCOMPARE(window().outputText(), QStringLiteral("VERYLONGPFX12     VL     01  Longland\r\n"));
        // A search from the box takes the whole key too.
        window().controls().outputBox->clear();
        QTest::keyClick(window().controls().prefixBox, Qt::Key_Return);
        QCOMPARE(window().outputText(), QStringLiteral("VERYLONGPFX12     VL     01  Longland\r\n"));
        // Typing is still held to the box's ten characters.
        window().controls().prefixBox->clear();
        // Twelve letters are typed and the first ten are kept: the room made for the long start-up
        // key must not stay once the box has been emptied.
        QTest::keyClicks(window().controls().prefixBox, QStringLiteral("abcdefghijkl"));
        QCOMPARE(window().controls().prefixBox->text(), QStringLiteral("ABCDEFGHIJ"));
    }

    // The prefix box has the keyboard focus when the window opens, with or without an argument.
    void prefixBoxHasTheFocusAtStart_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("no argument") << QString();
        QTest::newRow("start-up argument") << "DL1/X1";
    }
    void prefixBoxHasTheFocusAtStart()
    {
        QFETCH(QString, argument);
        // The window made by init() is replaced, so that the argument is in the context before the
        // new window is built, as at a real start. Deleting it sets m_form to null, and the next
        // assignment makes it valid again for window() and cleanup().
        delete m_form.data();
        m_t->context.values.StartupArgument = argument;
        m_form = new PrefixFinderWindow(m_t->context);
        window().activate();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        // Here the application's focus widget is asked, which needs the window to be active, hence
        // the wait before. The keys below go to whatever has the focus, as they would for a user.
        QCOMPARE(QApplication::focusWidget(), window().controls().prefixBox);
        // Typing right away searches.
        window().controls().prefixBox->clear();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dl"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // DL alone, without DL1, since Exact is selected in both rows: by default in the first and
        // by /X1 in the second. Clear Next Output is on, so the DL1 line found at start-up is
        // replaced.
        QCOMPARE(window().outputText(), DlLine);
    }

    // Upper-casing as the user types keeps the selection and the caret.
    void upperCasingKeepsSelectionAndCaret_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        // Letters are typed; ^X is Ctrl+X, < is Left, { is Shift+Left.
        QTest::newRow("typing") << "ve3"
                                << "VE3" << 3;
        // After "ve" the caret steps back between V and E. The 3 goes in there, and the caret must
        // stand behind it at 2, not jump to the end when the text is rewritten in upper case.
        QTest::newRow("caret in the middle") << "ve<3"
                                             << "V3E" << 2;
        QTest::newRow("Ctrl+A then typing replaces") << "ve3^Adl"
                                                     << "DL" << 2;
        // Two steps of Shift+Left select BC. Ctrl+C must leave that selection alone, so x replaces
        // both letters and the result is AX. If the selection were lost, the x would be inserted
        // instead.
        QTest::newRow("Shift+Left then a shortcut keeps the selection") << "abc{{^Cx"
                                                                        << "AX" << 2;
        QTest::newRow("paste in lower case") << "d^V"
                                             << "DDL" << 3;
    }
    void upperCasingKeepsSelectionAndCaret()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, caret);
        // Set for each row anew, because the Ctrl+C row puts its own text on the clipboard, and
        // the paste row needs "dl" there.
        QGuiApplication::clipboard()->setText(QStringLiteral("dl"));
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QLineEdit* box = window().controls().prefixBox;
        box->setFocus();
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QChar key = keys.at(i);
            // Takes the next character of the string as the letter of the shortcut and steps over
            // it. It must be an upper-case letter, as Key_A plus its distance from A gives the
            // key: for C that is Key_A + 2.
            if (key == u'^')
                QTest::keyClick(box, Qt::Key(Qt::Key_A + (keys.at(++i).unicode() - u'A')), Qt::ControlModifier);
            else if (key == u'<')
                QTest::keyClick(box, Qt::Key_Left);
            else if (key == u'{')
                QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
            else
                QTest::keyClicks(box, QString(key));
        }
        QCOMPARE(box->text(), text);
        QCOMPARE(box->cursorPosition(), caret);
    }

    void printToPdf()
    {
        find(window().controls().prefixBox, QStringLiteral("DL"));
        const QString pdf = m_t->path(QStringLiteral("out.pdf"));
        // The printer is asked for when the user prints, so the test can supply one that writes a
        // PDF file. The path is captured by value, since the function stays in the context after
        // this test function has returned.
        m_t->context.makePrinter = [pdf] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        };
        window().controls().printButton->click();
        QCOMPARE(messages(), (QList<QPair<QString, QString>>{{QStringLiteral("Do you want to print the found records?"),
                                                              QStringLiteral("Print")}}));
        QCOMPARE(m_t->prompts.shown.first().icon, Prompts::Icon::Information);
        QCOMPARE(m_t->prompts.shown.first().buttons, Prompts::Buttons::YesNo);
        QVERIFY(QFile::exists(pdf));
        // The question, its buttons and the file have been checked by now; only reading the text
        // back needs the external tool. Without it the test counts as skipped, not as failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(process.waitForFinished(10000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(
            text.contains(QStringLiteral("PREFIX COUNTRY                               CONTINENT CQ-ZONE ITU-ZONE")),
            qPrintable(text));
        QVERIFY(text.contains(QString(71, u'-')));
        // pdftotext rebuilds the spacing from glyph positions; the words and their order must be there.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("DL\\s+DL\\s+14\\s+Germany"))));
    }

    // Without a default printer the output can be printed into a PDF file; a cancelled file dialog
    // prints nothing and shows nothing.
    void printWithoutDefaultPrinter_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("file chosen") << true;
        QTest::newRow("dialog cancelled") << false;
    }
    void printWithoutDefaultPrinter()
    {
        QFETCH(bool, chosen);
        find(window().controls().prefixBox, QStringLiteral("DL"));
        const QString pdf = m_t->path(QStringLiteral("chosen.pdf"));
        // An empty pointer is how the context says that there is no default printer. The window
        // then asks for a file, suggesting Quorvel.pdf.
        m_t->context.makePrinter = [] { return std::unique_ptr<QPrinter>(); };
        // Left unset, the answer stands for a cancelled dialog.
        if (chosen)
            m_t->pdfFileAnswer = pdf;
        window().controls().printButton->click();
        QCOMPARE(m_t->pdfFileRequests, QStringList{QStringLiteral("Quorvel.pdf")});
        // The question is the only message in both rows, so cancelling is not reported as a
        // printing error.
        QCOMPARE(messages(), (QList<QPair<QString, QString>>{{QStringLiteral("Do you want to print the found records?"),
                                                              QStringLiteral("Print")}}));
        QCOMPARE(QFile::exists(pdf), chosen);
        if (!chosen)
            return;
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(process.waitForFinished(10000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("PREFIX COUNTRY")), qPrintable(text));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("DL\\s+DL\\s+14\\s+Germany"))));
    }

    void printAnsweredNo()
    {
        // Counts the printers asked for. After No there must be none, so the question comes before
        // the printer is fetched.
        int made = 0;
        m_t->context.makePrinter = [&made] {
            ++made;
            return std::make_unique<QPrinter>();
        };
        m_t->prompts.answers << Prompts::Answer::No;
        window().controls().printButton->click();
        QCOMPARE(made, 0);
        QCOMPARE(m_t->prompts.shown.size(), 1);
    }

    void printWithoutPrinter()
    {
        // Unlike the missing default printer, this one exists but cannot start, because its file
        // lies in a folder that is not there. Yes is therefore followed by a second message, the
        // error.
        m_t->context.makePrinter = [] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QStringLiteral("/nonexistent-folder/x/out.pdf"));
            return printer;
        };
        window().controls().printButton->click();
        QCOMPARE(m_t->prompts.shown.size(), 2);
        QCOMPARE(m_t->prompts.shown[1].text, QStringLiteral("Could not print!"));
        QCOMPARE(m_t->prompts.shown[1].title, QStringLiteral("error nr:482"));
        QCOMPARE(m_t->prompts.shown[1].icon, Prompts::Icon::Warning);
    }

    void locatorHandOff_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("calls");
        // The two outcomes: the map is only opened, or it is opened and then calculates with the
        // locator. The order in the list is checked too, show first.
        const QStringList shown{QStringLiteral("show")};
        const QStringList handed{QStringLiteral("show"), QStringLiteral("calculate IO91")};
        QTest::newRow("Enter trims blanks and upper-cases") << " io91 "
                                                            << "Enter"
                                                            << "IO91" << handed;
        // Find hands over IO91 in upper case but leaves the box as it was typed; only Enter
        // rewrites the box.
        QTest::newRow("Find with 4 characters") << "io91"
                                                << "Find"
                                                << "io91" << handed;
        // Four characters are enough for Find to open the map, but IOX1 has no digit in third
        // place, so nothing is calculated.
        QTest::newRow("Find, third character not a digit") << "IOX1"
                                                           << "Find"
                                                           << "IOX1" << shown;
        // The button opens the map whatever the box holds. Find with the same AB would search the
        // database instead.
        QTest::newRow("button with a short locator") << "AB"
                                                     << "Command7"
                                                     << "AB" << shown;
        // Enter removes blanks only. The tab stays in front, so the text is not a locator,
        // although IO91 follows.
        QTest::newRow("a tab is not a blank") << "\tio91"
                                              << "Enter"
                                              << "\tIO91" << shown;
    }
    void locatorHandOff()
    {
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, box);
        QFETCH(QStringList, calls);
        // The field is chosen first, because Find goes by the chosen field when it decides between
        // a database search and the map.
        window().controls().locatorOption->setChecked(true);
        window().controls().locatorBox->setText(typed);
        if (action == QLatin1String("Enter"))
            QTest::keyClick(window().controls().locatorBox, Qt::Key_Return);
        else if (action == QLatin1String("Find"))
            window().findFromUser();
        else
            window().controls().mapButton->click();
        QCOMPARE(window().controls().locatorBox->text(), box);
        QCOMPARE(m_t->windows.map.calls, calls);
        QVERIFY(m_t->prompts.shown.isEmpty());
    }

    // The entity line after each search: the best entity of the search key from cty.dat, with the
    // heading and distance from the map's default home.
    void entityLine_data()
    {
        // An empty home means that no map settings file is written. The text column is the full
        // line; an empty one means that the line must be blank. The how column is the second line
        // of the tip, present only when an entity was found by a prefix.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("how");
        const QByteArray jo20 = "JO20";
        // The long path is the opposite direction: 78 + 180 = 258 degrees.
        QTest::newRow("call with home")
            << "prefix"
            << "dl1abc" << jo20
            << QStringLiteral("DL1ABC: Fed. Rep. of Germany (DL) \u00b7 EU \u00b7 CQ 14 \u00b7 ITU 28 \u00b7 UTC+1 "
                              "\u00b7 78\u00b0 (LP 258\u00b0) \u00b7 362 km from JO20")
            << QStringLiteral("prefix DL of DL1ABC");
        QTest::newRow("no default home")
            << "prefix"
            << "W1ABC/4" << QByteArray()
            << QStringLiteral("W1ABC/4: United States of America (K) \u00b7 NA \u00b7 CQ 5 \u00b7 ITU 8 \u00b7 UTC-5 "
                              "\u00b7 no home locator set (right-click: Your station...)")
            << QStringLiteral("prefix W of W1ABC/4");
        // With /MM the call is at sea, so the line names no entity, although W1ABC alone would
        // belong to one. There is nothing to say about how it was found either.
        QTest::newRow("at sea") << "prefix"
                                << "W1ABC/MM" << jo20 << QStringLiteral("W1ABC/MM: maritime mobile, in no DXCC entity")
                                << QString();
        QTest::newRow("no entity") << "prefix"
                                   << "Q1ABC" << jo20 << QStringLiteral("Q1ABC: no entity in cty.dat has this prefix")
                                   << QString();
        QTest::newRow("country search") << "country"
                                        << "GERMANY" << jo20 << QString() << QString();
        // Not formed like a call, so the line stays empty instead of saying that no entity was
        // found.
        QTest::newRow("not a call") << "prefix"
                                    << "AB1234" << jo20 << QString() << QString();
    }
    void entityLine()
    {
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(QByteArray, home);
        m_t->copyData(QStringLiteral("cty.dat"));
        if (!home.isEmpty())
            m_t->write(QStringLiteral("Varnhold.ini"), ";VARNHOLD, locator map settings of Kestrava version 1.0.2\r\n"
                                                       "[Default home]\r\n" +
                                                           home + "\r\n[Default Target]\r\n\r\n");
        // A search of a call first, so that a country search must empty the line.
        find(window().controls().prefixBox, QStringLiteral("DL"));
        QVERIFY(!window().controls().entityLine->text().isEmpty());
        if (field == QLatin1String("country")) {
            window().controls().countryOption->setChecked(true);
            find(window().controls().countryBox, key);
        } else {
            find(window().controls().prefixBox, key);
        }
        // The whole line to a screen reader and in the tip (with how the entity was found); shown,
        // what fits of it at the window's width, its parts in their order, the least important left out.
        QLabel* entityLine = window().controls().entityLine;
        // The full text is in the accessible name; the visible text may be shorter and depends on
        // the font, so it is checked by rules and not against a fixed string.
        QTEST(entityLine->accessibleName(), "text");
        const QString line = entityLine->accessibleName();
        const QString shown = entityLine->text();
        QVERIFY2(entityLine->fontMetrics().horizontalAdvance(shown) <= entityLine->contentsRect().width(),
                 qPrintable(shown));
        // What stands before the first colon, the call, is kept however much is left out.
        QCOMPARE(shown.section(u':', 0, 0), line.section(u':', 0, 0));
        // Each visible part is looked for from where the previous one was found. So "A · C" passes
        // for "A · B · C", while "C · A" fails. An empty line splits into one empty part, which is
        // found at 0.
        qsizetype from = 0;
        for (const QString& part : shown.split(QStringLiteral(" \u00b7 "))) {
            from = line.indexOf(part, from);
            QVERIFY2(from >= 0, qPrintable(part + QStringLiteral(" of ") + shown));
        }
        QFETCH(QString, how);
        QCOMPARE(window().controls().entityLine->toolTip(), how.isEmpty() ? line : line + u'\n' + how);
    }

    void entityLineWithoutCtyDat()
    {
        // init() copies only country.txt, so cty.dat is missing here. The search itself still
        // works; the line names the missing file, and there is no target for the map.
        find(window().controls().prefixBox, QStringLiteral("DL"));
        QCOMPARE(window().controls().entityLine->text(),
                 QStringLiteral("No entity: %1: no such file").arg(m_t->path(QStringLiteral("cty.dat"))));
        QVERIFY(window().mapTargetAt(QPoint(1, 1)).isEmpty());
    }

    // A fresh install has no home: the entity line says so, and Show on map asks for the home in
    // "Your station" first (checked as the map checks a home), makes it the map's default home and
    // only then opens the map; cancelled, nothing opens.
    void showOnMapAsksForTheHomeFirst()
    {
        m_t->copyData(QStringLiteral("cty.dat"));
        // Replaces the small fixture by the full country.txt.
        m_t->copyData(QStringLiteral("country.txt"));
        window().show();
        find(window().controls().prefixBox, QStringLiteral("DL1ABC"));
        QLabel* entityLine = window().controls().entityLine;
        QVERIFY2(entityLine->text().endsWith(QLatin1String("no home locator set (right-click: Your station...)")),
                 qPrintable(entityLine->text()));
        // Looked up anew each time, since the dialog is made for each request and deleted after it
        // is closed; a stored pointer would not stay valid.
        const auto stationDialog = [this] { return window().findChild<StationDialog*>(); };

        // The call returns while the dialog is still open, which lets the test go on and fill it
        // in. The target has to be kept until the dialog is accepted.
        window().showOnMap(QStringLiteral("JO51AA"));
        QVERIFY(stationDialog());
        QVERIFY(stationDialog()->isModal());
        QVERIFY(stationDialog()->locatorBox()->text().isEmpty());
        stationDialog()->reject();
        // Waits in the event loop, because the closed dialog is deleted later and not at once.
        QTRY_VERIFY(!stationDialog());
        QVERIFY(m_t->windows.map.calls.isEmpty());
        QVERIFY(!QFile::exists(m_t->path(QStringLiteral("Varnhold.ini"))));

        window().showOnMap(QStringLiteral("JO51AA"));
        QVERIFY(stationDialog());
        stationDialog()->callBox()->setText(QStringLiteral("on4abc"));
        // Three characters are not a locator. Accepting must then show the message and keep the
        // dialog open, so that the user can correct the entry; neither the map nor the settings
        // are touched.
        stationDialog()->locatorBox()->setText(QStringLiteral("JO2"));
        stationDialog()->accept();
        QCOMPARE(m_t->prompts.shown.size(), 1);
        QCOMPARE(m_t->prompts.shown[0].title, QStringLiteral("Invalid Home Locator"));
        QVERIFY(m_t->prompts.shown[0].text.startsWith(QLatin1String("Invallid locator!")));
        QVERIFY(stationDialog() && stationDialog()->isVisible());
        QVERIFY(m_t->windows.map.calls.isEmpty());

        stationDialog()->locatorBox()->setText(QStringLiteral("jo20"));
        stationDialog()->accept();
        // The order matters: the map is opened, gets the home, and then the target to measure to.
        // The locator was typed in lower case and arrives, and is stored, in upper case.
        QCOMPARE(m_t->windows.map.calls,
                 (QStringList{QStringLiteral("show"), QStringLiteral("home JO20"), QStringLiteral("target JO51AA")}));
        QCOMPARE(defaultHomeFrom(m_t->path(QStringLiteral("Varnhold.ini"))), QStringLiteral("JO20"));
        QCOMPARE(m_t->store.read(QStringLiteral("Kestrava"), QStringLiteral("Station"), QStringLiteral("Call")),
                 std::optional<QString>(QStringLiteral("ON4ABC")));
        // The entity line measures from the new home at once, and Show on map asks no more.
        QVERIFY2(entityLine->accessibleName().endsWith(QLatin1String("362 km from JO20")),
                 qPrintable(entityLine->accessibleName()));
        m_t->windows.map.calls.clear();
        window().showOnMap(QStringLiteral("JO51AA"));
        // The dialog accepted before may be closed but not yet deleted, so a hidden one is allowed
        // here.
        QVERIFY(!stationDialog() || !stationDialog()->isVisible());
        QCOMPARE(m_t->windows.map.calls, (QStringList{QStringLiteral("show"), QStringLiteral("target JO51AA")}));
    }

    // "Show on map" in the output box's context menu: the entity of the line under the pointer, or
    // away from the lines the entity line's, as the map's target, then Calculate.
    void showOnMap()
    {
        m_t->copyData(QStringLiteral("cty.dat"));
        m_t->copyData(QStringLiteral("country.txt"));
        // With a home already stored, Show on map goes straight to the map without asking for a
        // station.
        m_t->write(QStringLiteral("Varnhold.ini"), ";VARNHOLD, locator map settings of Kestrava version 1.0.2\r\n"
                                                   "[Default home]\r\nJO20\r\n[Default Target]\r\n\r\n");
        window().show();
        window().controls().methodOption(quorvel::Method::Compare)->setChecked(true);
        find(window().controls().prefixBox, QStringLiteral("VP2"));
        QPlainTextEdit* output = window().controls().outputBox;
        const QStringList lines = output->toPlainText().split(u'\n');
        // The index of the text line is also the number of its block, since the box has one block
        // for each line. The pattern takes the line of VP2M itself, not another line that mentions
        // the island.
        const int montserrat = int(lines.indexOf(QRegularExpression(QStringLiteral("^VP2M .*Montserrat$"))));
        QVERIFY2(montserrat >= 0, qPrintable(output->toPlainText()));
        const QPoint onLine =
            output->cursorRect(QTextCursor(output->document()->findBlockByNumber(montserrat))).center();
        // A point just above the lower edge of the box. The next two checks confirm that it is
        // below the text: cursorForPosition() still answers with the last block, but the cursor's
        // rectangle there does not contain the point. Code that only asked for the block would
        // take the last line by mistake.
        const QPoint belowLines(onLine.x(), output->viewport()->height() - 2);
        QVERIFY(output->cursorForPosition(belowLines).blockNumber() == output->blockCount() - 1);
        QVERIFY(!output->cursorRect(output->cursorForPosition(belowLines)).contains(belowLines));

        // Opens the menu at a point and chooses Show on map as a user would. It returns true only
        // if the action was enabled and the box's own entries are in the menu. The signal must
        // return while the menu is still open, or the popup could not be looked up afterwards.
        const auto chooseShowOnMap = [&](const QPoint& at) -> bool {
            emit output->customContextMenuRequested(at);
            // A guarded pointer, because the menu may be deleted when the action runs; it is
            // closed below only if it still exists.
            QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->actions().contains(window().controls().showOnMapAction))
                return false;
            // The output box's own entries stay.
            const bool ownEntries = std::any_of(menu->actions().cbegin(), menu->actions().cend(),
                                                [](QAction* a) { return a->text().contains(QLatin1String("Copy")); });
            const bool enabled = window().controls().showOnMapAction->isEnabled();
            if (enabled)
                window().controls().showOnMapAction->trigger();
            if (menu)
                menu->close();
            return ownEntries && enabled;
        };
        QVERIFY(chooseShowOnMap(onLine));
        // Montserrat's reference position, 16.75 N 62.18 W, is in FK86VS.
        QCOMPARE(m_t->windows.map.calls, (QStringList{QStringLiteral("show"), QStringLiteral("target FK86VS")}));
        QCOMPARE(m_t->windows.names(), QStringList{QStringLiteral("map")});

        // Below the last line it would be the entity line's entity, but VP2 names none.
        QCOMPARE(window().controls().entityLine->text(), QStringLiteral("VP2: no entity in cty.dat has this prefix"));
        m_t->windows.map.calls.clear();
        // The menu still opens; the action in it is disabled, because there is neither a line
        // under the pointer nor an entity in the entity line.
        QVERIFY(!chooseShowOnMap(belowLines));
        QVERIFY(m_t->windows.map.calls.isEmpty());

        // A call in Guantanamo Bay (20.00 N 75.00 W: FL20MA).
        find(window().controls().prefixBox, QStringLiteral("KG4AB"));
        const QPoint belowNow(onLine.x(), output->viewport()->height() - 2);
        // The search has changed the output, so the point is checked again before it is used. This
        // time the entity comes from the entity line, which knows the call just searched.
        QVERIFY(output->cursorForPosition(belowNow).blockNumber() == output->blockCount() - 1);
        QVERIFY(chooseShowOnMap(belowNow));
        QCOMPARE(m_t->windows.map.calls, (QStringList{QStringLiteral("show"), QStringLiteral("target FL20MA")}));
    }

    void locatorFieldScansWithoutRule()
    {
        window().controls().locatorOption->setChecked(true);
        QCOMPARE(window().settings().searchField, std::int16_t(2));
        QCOMPARE(window().controls().locatorBox->palette().color(QPalette::Base), QColor(255, 255, 0));
        QCOMPARE(window().controls().prefixBox->palette().color(QPalette::Base), QColor(255, 255, 255));
        // A locator shorter than 4: Find scans and finds nothing (no rule for the field).
        window().controls().locatorBox->setText(QStringLiteral("AB"));
        window().findFromUser();
        QVERIFY(m_t->windows.map.calls.isEmpty());
        QVERIFY(window().outputText().isEmpty());
        QCOMPARE(messages(),
                 (QList<QPair<QString, QString>>{{QStringLiteral("Nothing Found"), QStringLiteral("Find")}}));
    }

    void startupArgumentAppliedOnce()
    {
        // A message during the start-up search hands the activation to the box; when the box
        // closes the window is activated again, which must not run the argument once more.
        ReactivatingPrompts reactivating;
        m_t->context.prompts = &reactivating;
        // Activates the window from inside the message, while the start-up search is still
        // running. The argument must therefore count as used before the search begins, not after
        // it; otherwise each activation would search for QQ again and add another message.
        reactivating.reactivate = [this] { window().activate(); };
        window().controls().autoSearch->setChecked(false);
        m_t->context.values.StartupArgument = QStringLiteral("QQ");
        window().activate();
        QCOMPARE(reactivating.shown.size(), 1);
        QCOMPARE(reactivating.shown.first().text, QStringLiteral("Nothing Found"));
        QVERIFY(m_t->context.values.StartupArgument.isEmpty());
    }

    void keysAndClicks()
    {
        window().activateWindow();
        window().controls().prefixBox->setFocus();
        QTest::keyClicks(window().controls().prefixBox, QStringLiteral("dl"));
        QCOMPARE(window().controls().prefixBox->text(), QStringLiteral("DL"));
        window().controls().prefixBox->setCursorPosition(1);
        // Typed between D and L. The text is rewritten in upper case, and the caret must still
        // stand behind the new letter at 2.
        QTest::keyClicks(window().controls().prefixBox, QStringLiteral("a"));
        QCOMPARE(window().controls().prefixBox->text(), QStringLiteral("DAL"));
        QCOMPARE(window().controls().prefixBox->cursorPosition(), 2);
        window().controls().prefixBox->setText(QStringLiteral("DL"));
        QTest::keyClick(window().controls().prefixBox, Qt::Key_Return);
        QCOMPARE(window().outputText(), DlLine);
        // Enter on a method option runs Find; Option8 has no Enter handling.
        window().controls().outputBox->clear();
        QTest::keyClick(window().controls().methodOption(quorvel::Method::Exact), Qt::Key_Return);
        QCOMPARE(window().outputText(), DlLine);
        window().controls().outputBox->clear();
        window().controls().methodOption(quorvel::Method::Call)->setChecked(true);
        QTest::keyClick(window().controls().methodOption(quorvel::Method::Call), Qt::Key_Return);
        // Nothing was searched, so the emptied box stays empty.
        QCOMPARE(window().outputText(), QString());
        // Clicks in the boxes select their field.
        QTest::mouseClick(window().controls().countryBox, Qt::LeftButton);
        QVERIFY(window().controls().countryOption->isChecked());
        QTest::mouseClick(window().controls().locatorBox, Qt::LeftButton);
        QVERIFY(window().controls().locatorOption->isChecked());
        QTest::mouseClick(window().controls().prefixBox, Qt::LeftButton);
        QVERIFY(window().controls().prefixOption->isChecked());
        QCOMPARE(window().settings().searchField, std::int16_t(0));
        window().controls().autoSearch->setChecked(false);
        QCOMPARE(window().settings().autoSearch, std::int16_t(0));
    }
};

// Makes a QApplication, which the widgets, focus and clipboard need, and runs the private slots as
// tests. The moc output is included here because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(TestPrefixFinderWindow)
#include "tst_prefix_finder_window.moc"
