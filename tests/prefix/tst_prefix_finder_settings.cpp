// The prefix finder's settings file, Font switch and external editor, through the real window:
// files read at activation, Save Settings, and the editor started through the recording t->shell.
#include "app/app_context.h"
#include "app/program_version.h"
#include "common/desktop_services.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "common/text_file.h"
#include "prefix/add_prefix_dialog.h"
#include "prefix/prefix_finder_window.h"
#include "test_context.h"

#include "program_run.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList Descriptions{QStringLiteral("[search methode type 1=EXACT, 2=PARTIAL, 3=ALL, 4=COMPARE, 5=CALL]"),
                               QStringLiteral("[Clear Next Output -1=YES 0=NO]"),
                               QStringLiteral("[Text Color (between 0 and 15)]"),
                               QStringLiteral("[Text Background color (between 0 and 15)]"),
                               QStringLiteral("[Fontname (default = Fixedsys)]"),
                               QStringLiteral("[FontSize]"),
                               QStringLiteral("[Fontbold (-1=YES 0=NO)]"),
                               QStringLiteral("[Defaultfont (0=standard win font)]"),
                               QStringLiteral("[Default editor (empty = MS wordpad else specify path and filename)]"),
                               QStringLiteral("[Search Prefix = 0, search country = 1, search locator = 2]"),
                               QStringLiteral("[AutoSearch]")};

// A settings file made of the three comment lines and the given values, each after its description:
// 8 values end the file after line 19, 9 after line 21, 10 after line 23, 11 make the whole file.
QByteArray settingsFile(const QStringList& values)
{
    QStringList lines{QStringLiteral(";Quorvel"), QStringLiteral(";Freeware"),
                      QStringLiteral(";Default startup values:")};
    // The loop follows the number of values, so a shortened file ends right after a value and not
    // after a lone description. More than 11 values would run past the end of Descriptions.
    for (qsizetype i = 0; i < values.size(); ++i)
        lines << Descriptions.at(i) << values.at(i);
    // The last line gets its CR LF too, so a file cut short still ends with a complete line.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace

// Each test runs against its own TestContext with a temporary folder. The usual order is to write
// the settings file, call newWindow(), which reads it, then work the controls and compare state(),
// userFont(), the prompts shown or the bytes on disk.
class TestPrefixFinderSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> m_t;
    // A QPointer turns null when the window is deleted by something else, for instance after a
    // close, so newWindow() and cleanup() can test it and never delete twice.
    QPointer<PrefixFinderWindow> m_form;

    // Dereferences without a check, so newWindow() must have run earlier in the same test.
    PrefixFinderWindow& window() { return *m_form; }
    // Points into the temporary folder itself. Tests that move the program folder below it build
    // the path from the new folder instead.
    QString iniPath() const { return m_t->dir.filePath(QStringLiteral("Quorvel.ini")); }
    // Replaces the window by a fresh one on the same context, which is how a test stands in for a
    // restart. The settings file, the context's folder and its shell have to be in place before
    // the call.
    void newWindow()
    {
        if (m_form) {
            // With the attribute off, a close during the explicit delete cannot request a second
            // deletion of the same window.
            m_form->setAttribute(Qt::WA_DeleteOnClose, false);
            delete m_form.data();
        }
        m_form = new PrefixFinderWindow(m_t->context);
        // Activation is the moment the settings file is read; constructing the window alone would
        // leave the controls in their start state.
        window().activate();
    }

    // The state of the controls that the settings file sets, in one line.
    QString state()
    {
        PrefixFinderWindow& w = window();
        // Stays "none" if no method button is checked, so that case shows up in the comparison
        // instead of passing as Exact.
        QString method = QStringLiteral("none");
        const QList<QPair<QRadioButton*, const char*>> methods{
            {w.controls().methodOption(quorvel::Method::Exact), "Exact"},
            {w.controls().methodOption(quorvel::Method::Partial), "Partial"},
            {w.controls().methodOption(quorvel::Method::Any), "Any"},
            {w.controls().methodOption(quorvel::Method::Compare), "Compare"},
            {w.controls().methodOption(quorvel::Method::Call), "Call"}};
        for (const auto& [option, name] : methods) {
            if (option->isChecked())
                method = QLatin1String(name);
        }
        // PREFIX is the fallback: it means that neither the country nor the locator button is
        // checked, and the prefix button itself is not asked.
        const QString field = w.controls().countryOption->isChecked()   ? QStringLiteral("COUNTRY")
                              : w.controls().locatorOption->isChecked() ? QStringLiteral("LOCATOR")
                                                                        : QStringLiteral("PREFIX");
        const QPalette palette = w.controls().outputBox->palette();
        const QColor text = palette.color(QPalette::Text);
        const QColor base = palette.color(QPalette::Base);
        // The reference is the application's palette for this kind of widget, so "default" means
        // that the box still has the text colour it would have without a settings file.
        const QString textName = text == QApplication::palette(w.controls().outputBox).color(QPalette::Text)
                                     ? QStringLiteral("default")
                                     : text.name();
        // "light" compares the background with the Light role of the box's own palette, which
        // keeps the expected strings free of a colour that depends on the desktop style.
        const QString baseName = base == palette.color(QPalette::Light) ? QStringLiteral("light") : base.name();
        const QFont font = w.controls().outputBox->font();
        // The switches print as 1 or 0 and the size without trailing zeros, so 9.75 and 12 appear
        // just so. The bold text brings its own leading blank, which leaves no blank at the end
        // for a font that is not bold.
        return QStringLiteral("%1 %2 clear=%3 font=%4 auto=%5 text=%6 back=%7 box='%8' %9%10")
            .arg(method, field)
            .arg(w.controls().clearNextOutput->isChecked())
            .arg(w.controls().userFontSwitch->isChecked())
            .arg(w.controls().autoSearch->isChecked())
            .arg(textName, baseName, font.family())
            .arg(font.pointSizeF())
            .arg(font.bold() ? QStringLiteral(" bold") : QString());
    }
    // The user font as kept in the settings, which can differ from the font state() reads from the
    // box: with the Font switch off the box shows the standard font while this one is unchanged.
    // Bold is the file's number, -1 or 0.
    QString userFont() const
    {
        return QStringLiteral("'%1' %2 %3")
            .arg(m_form->settings().userFontName)
            .arg(m_form->settings().userFontSize)
            .arg(m_form->settings().userFontBold);
    }

private slots:
    // Qt Test calls this before every test function and before every data row, so no settings
    // file, prompt or recorded start carries over from one row to the next.
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyFixture(QStringLiteral("prefix/country.txt"), QStringLiteral("country.txt"));
    }
    void cleanup()
    {
        // The window was built on the context inside m_t, so it has to go before m_t is reset.
        if (m_form) {
            m_form->setAttribute(Qt::WA_DeleteOnClose, false);
            delete m_form.data();
        }
        m_t.reset();
    }

    // Without a file the controls keep their start state; the Font switch then gives the standard
    // font and the failure defaults of the user font.
    void withoutFileTheWindowKeepsItsStartState()
    {
        newWindow();
        QCOMPARE(state(), QStringLiteral("Exact PREFIX clear=1 font=1 auto=1 text=default back=light "
                                         "box='Courier New' 9.75 bold"));
        // The box starts at 9.75 points while the user font already says 10. Nothing has applied
        // the user font yet, so the two sizes differ until the switch is clicked off and on again
        // below.
        QCOMPARE(userFont(), QStringLiteral("'Courier New' 10 -1"));
        window().controls().userFontSwitch->click();
        QCOMPARE(state(), QStringLiteral("Exact PREFIX clear=1 font=0 auto=1 text=default back=light "
                                         "box='Courier New' 10"));
        window().controls().userFontSwitch->click();
        QCOMPARE(state(), QStringLiteral("Exact PREFIX clear=1 font=1 auto=1 text=default back=light "
                                         "box='Courier New' 10 bold"));
        // A missing file counts as normal: no message appears, and neither activating nor clicking
        // the switch creates the file.
        QVERIFY(m_t->prompts.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(iniPath()));
    }

    void settingsFiles_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("userFont");
        QTest::addColumn<QString>("editor");

        const QStringList whole{
            " 2 ", " 0 ", " 4 ", " 16 ", "Liberation Mono", " 12 ", " 0 ", " 1 ", "/opt/my editor/ed", " 1 ", " 1 "};
        // The whole file with the value of some lines changed.
        auto with = [&whole](std::initializer_list<std::pair<int, const char*>> changes) {
            QStringList values = whole;
            for (const auto& [line, value] : changes)
                values[(line - 5) / 2] = QString::fromLatin1(value);
            return values;
        };
        // Text colour 4 gives #800000. Background 16 lies outside the 0 to 15 named in the
        // description line and selects the palette's light colour.
        QTest::newRow("whole file: red text on 3D light")
            << whole
            << "Partial COUNTRY clear=0 font=1 auto=1 text=#800000 back=light "
               "box='Liberation Mono' 12"
            << "'Liberation Mono' 12 0"
            << "/opt/my editor/ed";
        // The file says nothing about editor, field and Auto. The field stays PREFIX and the
        // editor empty, but Auto goes to 0 although a new window starts with 1, so it is set even
        // without a line of its own.
        QTest::newRow("ends after line 19: Auto takes the initial 0")
            << whole.mid(0, 8)
            << "Partial PREFIX clear=0 font=1 auto=0 text=#800000 back=light box='Liberation Mono' 12"
            << "'Liberation Mono' 12 0"
            << "";
        // The ninth value is the editor path. It is taken although the field and Auto lines are
        // absent.
        QTest::newRow("ends after line 21")
            << whole.mid(0, 9)
            << "Partial PREFIX clear=0 font=1 auto=0 text=#800000 back=light box='Liberation Mono' 12"
            << "'Liberation Mono' 12 0"
            << "/opt/my editor/ed";
        QTest::newRow("ends after line 23")
            << whole.mid(0, 10)
            << "Partial COUNTRY clear=0 font=1 auto=0 text=#800000 back=light box='Liberation Mono' 12"
            << "'Liberation Mono' 12 0"
            << "/opt/my editor/ed";
        // One value fewer than the shortest file that is accepted. The method and colours that
        // were readable are not applied either: the expected state is that of a window without a
        // file.
        QTest::newRow("ends after line 17: read fails, nothing applied")
            << whole.mid(0, 7)
            << "Exact PREFIX clear=1 font=1 auto=1 text=default back=light box='Courier New' 9.75 bold"
            << "'Courier New' 10 -1"
            << "";
        // Text colour 16 leaves the text as it was, while background 16 selects the light colour.
        // This pair is accepted, unlike 16 on 3 further down.
        QTest::newRow("colours 16 on 16: text kept, 3D light")
            << with({{9, " 16 "}})
            << "Partial COUNTRY clear=0 font=1 auto=1 text=default back=light "
               "box='Liberation Mono' 12"
            << "'Liberation Mono' 12 0"
            << "/opt/my editor/ed";
        // Equal colours would make the text unreadable, so both are ignored. The light background
        // here is the start state and not something the file set.
        QTest::newRow("colours 3 on 3: neither changed")
            << with({{9, " 3 "}, {11, " 3 "}})
            << "Partial COUNTRY clear=0 font=1 auto=1 text=default back=light box='Liberation Mono' 12"
            << "'Liberation Mono' 12 0"
            << "/opt/my editor/ed";
        QTest::newRow("colours 12 on 1: light red on blue")
            << with({{9, " 12 "}, {11, " 1 "}})
            << "Partial COUNTRY clear=0 font=1 auto=1 text=#ff0000 back=#000080 box='Liberation Mono' 12"
            << "'Liberation Mono' 12 0"
            << "/opt/my editor/ed";
        QTest::newRow("colours 16 on 3: fails at the colours, font, field and Auto undone")
            << with({{9, " 16 "}, {11, " 3 "}, {25, " 0 "}})
            << "Partial PREFIX clear=0 font=1 auto=1 text=default back=light box='Courier New' 9.75 bold"
            << "'Courier New' 10 -1"
            << "/opt/my editor/ed";
        // The size is rounded to a whole number both in the box and in the user font. This matters
        // after a save at a fresh start, which writes 9.75.
        QTest::newRow("font size 9.75 gives 10") << with({{15, " 9.75 "}})
                                                 << "Partial COUNTRY clear=0 font=1 auto=1 text=#800000 back=light "
                                                    "box='Liberation Mono' 10"
                                                 << "'Liberation Mono' 10 0"
                                                 << "/opt/my editor/ed";
        // Three lines at once: an empty name and a size of 0 each fall back to a default, while -1
        // is an ordinary value that turns bold on.
        QTest::newRow("font size 0 gives 10, empty name Courier New, bold")
            << with({{13, ""}, {15, " 0 "}, {17, "-1 "}})
            << "Partial COUNTRY clear=0 font=1 auto=1 text=#800000 back=light box='Courier New' 10 bold"
            << "'Courier New' 10 -1"
            << "/opt/my editor/ed";
        // The method keeps its start value Exact, and the lines after it are still applied.
        // Letters are milder than a number that is too large, which makes the whole read fail in
        // the last row.
        QTest::newRow("letters in the method line: no method chosen")
            << with({{5, "abc"}})
            << "Exact COUNTRY clear=0 font=1 auto=1 text=#800000 back=light "
               "box='Liberation Mono' 12"
            << "'Liberation Mono' 12 0"
            << "/opt/my editor/ed";
        // Letters count as 0 here. The box falls back to Courier New 10, but the user font still
        // takes Liberation Mono 12 from the file, ready for the switch to be ticked.
        QTest::newRow("letters in the Font switch line: standard font")
            << with({{19, "abc"}})
            << "Partial COUNTRY clear=0 font=0 auto=1 text=#800000 back=light "
               "box='Courier New' 10"
            << "'Liberation Mono' 12 0"
            << "/opt/my editor/ed";
        QTest::newRow("editor path cut at a comma") << with({{21, "/usr/bin/kate, --new"}})
                                                    << "Partial COUNTRY clear=0 font=1 auto=1 text=#800000 back=light "
                                                       "box='Liberation Mono' 12"
                                                    << "'Liberation Mono' 12 0"
                                                    << "/usr/bin/kate";
        QTest::newRow("locator field") << with({{23, " 2 "}})
                                       << "Partial LOCATOR clear=0 font=1 auto=1 text=#800000 back=light "
                                          "box='Liberation Mono' 12"
                                       << "'Liberation Mono' 12 0"
                                       << "/opt/my editor/ed";
        // Being the last step, this failure comes after the controls have been set, so the box
        // already shows Liberation Mono 12. The stored user font nevertheless falls back to
        // Courier New 10 bold, so box and userFont() disagree on purpose here.
        QTest::newRow("Auto state 2 is not offered: fails at the last step")
            << with({{25, " 2 "}})
            << "Partial COUNTRY clear=0 font=1 auto=1 text=#800000 back=light "
               "box='Liberation Mono' 12"
            << "'Courier New' 10 -1"
            << "/opt/my editor/ed";
        // The expected state equals that of the file that is too short: Clear, colours and editor
        // path are ignored as well, although their lines are valid.
        QTest::newRow("method number too large: read fails")
            << with({{5, " 40000 "}})
            << "Exact PREFIX clear=1 font=1 auto=1 text=default back=light box='Courier New' 9.75 bold"
            << "'Courier New' 10 -1"
            << "";
    }
    void settingsFiles()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, state);
        QFETCH(QString, userFont);
        QFETCH(QString, editor);
        // Written before newWindow(), because its activation is what reads the file.
        QVERIFY(textfile::writeBytes(iniPath(), settingsFile(values)));
        newWindow();
        // The fetched columns have the same names as the helper methods and hide them, hence
        // this->.
        QCOMPARE(this->state(), state);
        QCOMPARE(this->userFont(), userFont);
        QCOMPARE(window().settings().editorPath, editor);
        // Holds for the rows that fail too: a bad settings file is never reported to the user.
        QVERIFY(m_t->prompts.shown.isEmpty());
    }

    // Save right after a start without a file, then read back: no method, both colours left alone.
    void freshSaveReadsBack()
    {
        newWindow();
        window().controls().saveSettingsButton->click();
        QCOMPARE(m_t->prompts.shown.size(), 1);
        QCOMPARE(m_t->prompts.shown[0].text, QStringLiteral("Settings saved"));
        QCOMPARE(m_t->prompts.shown[0].title, QStringLiteral("Save Settings"));
        QCOMPARE(m_t->prompts.shown[0].buttons, Prompts::Buttons::Ok);
        const auto file = textfile::readLines(iniPath());
        QVERIFY(file);
        // Three comment lines plus eleven pairs of description and value make 25.
        QCOMPARE(file->lines.size(), 25);
        QVERIFY(file->lines[0].startsWith(QStringLiteral(";Quorvel")));
        QVERIFY(file->lines[0].endsWith(QStringLiteral("Kestrava version ") + QString::fromLatin1(ProgramVersionText)));
        const QStringList values{file->lines[4],  file->lines[6],  file->lines[8],  file->lines[10],
                                 file->lines[12], file->lines[14], file->lines[16], file->lines[18],
                                 file->lines[20], file->lines[22], file->lines[24]};
        // The method is saved as 0 although a new window shows Exact. The colours are 0 and 0, an
        // equal pair that reading ignores. The size is the box's 9.75 and not the 10 of the user
        // font.
        QCOMPARE(values,
                 (QStringList{" 0 ", " 1 ", " 0 ", " 0 ", "Courier New", " 9.75 ", "-1 ", " 1 ", "", " 0 ", " 1 "}));

        // Partial is chosen so that the next activation has something to disturb: method 0 in the
        // file must leave it checked. The same reading rounds the saved 9.75, so the box now shows
        // 10.
        window().controls().methodOption(quorvel::Method::Partial)->click();
        window().activate();
        QCOMPARE(state(), QStringLiteral("Partial PREFIX clear=1 font=1 auto=1 text=default back=light "
                                         "box='Courier New' 10 bold"));
    }

    // Two saves in a row give the same bytes; with the Font switch unticked line 15 holds the
    // standard font's size, whatever the user's size was.
    void savesRepeatAndTakeTheBoxSize()
    {
        QVERIFY(textfile::writeBytes(iniPath(), settingsFile({" 2 ", " 0 ", " 4 ", " 16 ", "Liberation Mono", " 14 ",
                                                              " 0 ", " 1 ", "kate", " 1 ", " 1 "})));
        newWindow();
        window().controls().saveSettingsButton->click();
        // Compared as raw bytes, so a change in blanks or line ends between two saves would show
        // as well as a changed value.
        const QByteArray first = readRaw(iniPath());
        window().controls().saveSettingsButton->click();
        QCOMPARE(readRaw(iniPath()), first);
        QVERIFY(first.contains("\r\nLiberation Mono\r\n[FontSize]\r\n 14 \r\n"));

        window().controls().userFontSwitch->click();
        window().controls().saveSettingsButton->click();
        const QByteArray unticked = readRaw(iniPath());
        QVERIFY(unticked.contains("\r\n[FontSize]\r\n 10 \r\n"));
        QVERIFY(unticked.contains("[Defaultfont (0=standard win font)]\r\n 0 \r\n"));
        // Three clicks on Save Settings, one message each.
        QCOMPARE(m_t->prompts.shown.size(), 3);
    }

    // Preferences changed in the window and saved come back in a new window (a restart); changes
    // not saved are replaced by the file's values at the next activation.
    void savedPreferencesComeBackAfterARestart()
    {
        // Without a file Clear and Auto start ticked, so one click on each turns it off; the
        // expected string after the restart has 0 for both.
        newWindow();
        window().controls().methodOption(quorvel::Method::Compare)->click();
        window().controls().countryOption->click();
        window().controls().clearNextOutput->click();
        window().controls().autoSearch->click();
        window().controls().saveSettingsButton->click();
        newWindow();
        QCOMPARE(state(), QStringLiteral("Compare COUNTRY clear=0 font=1 auto=0 text=default back=light "
                                         "box='Courier New' 10 bold"));

        // These three changes are deliberately not saved. Activating the same window again has to
        // overwrite them with what the file holds.
        window().controls().methodOption(quorvel::Method::Call)->click();
        window().controls().clearNextOutput->click();
        window().controls().userFontSwitch->click();
        window().activate();
        QCOMPARE(state(), QStringLiteral("Compare COUNTRY clear=0 font=1 auto=0 text=default back=light "
                                         "box='Courier New' 10 bold"));
    }

    // When the file's Font switch is 0 the box shows the standard font after every activation,
    // also when the switch was unticked already.
    void standardFontAfterEveryActivation()
    {
        QVERIFY(textfile::writeBytes(
            iniPath(), settingsFile({" 1 ", " 1 ", " 0 ", " 16 ", "Liberation Mono", " 14 ", "-1 ", " 0 "})));
        newWindow();
        QCOMPARE(window().controls().outputBox->font().family(), QStringLiteral("Courier New"));
        QVERIFY(!window().controls().userFontSwitch->isChecked());
        // Gives the box a font that nobody configured. Without this step the second activation
        // would find the standard font already there, and the test would pass even if it set
        // nothing.
        QFont other = window().controls().outputBox->font();
        other.setPointSize(20);
        window().controls().outputBox->setFont(other);
        window().activate();
        QCOMPARE(window().controls().outputBox->font().pointSize(), 10);
        QVERIFY(!window().controls().outputBox->font().bold());
        // The user font was read although the switch was 0, so ticking it brings Liberation Mono
        // 14 bold from the file without another activation.
        window().controls().userFontSwitch->click();
        QCOMPARE(window().controls().outputBox->font().family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(window().controls().outputBox->font().pointSize(), 14);
        QVERIFY(window().controls().outputBox->font().bold());
    }

    // A save that cannot be written says so, with the error number and its text (never "Settings
    // saved"), leaves the old file whole and the controls as they are.
    void failedSaveLeavesTheOldFile()
    {
        const QByteArray old = settingsFile({" 2 ", " 0 ", " 4 ", " 16 ", "Liberation Mono", " 14 ", " 0 ", " 1 "});
        QVERIFY(textfile::writeBytes(iniPath(), old));
        newWindow();
        // Makes the window differ from the file, so a save that went through would change the
        // bytes, and a reload after the failure would undo the choice checked below.
        window().controls().methodOption(quorvel::Method::Compare)->click();
        {
            // The inner block ends the guard's life directly after the click, so the checks that
            // follow run without it.
            const FileSizeLimit fullDisk(64);
            // If the limit could not be set, the save might succeed and the test would be checking
            // the wrong case, so it stops here.
            QVERIFY(fullDisk.isSet());
            window().controls().saveSettingsButton->click();
        }
        QCOMPARE(m_t->prompts.shown.size(), 1);
        QCOMPARE(m_t->prompts.shown[0].text,
                 QStringLiteral(
                     "Settings not saved: Quorvel.ini could not be written.\nError nr:75 (Path/File access error)"));
        QCOMPARE(m_t->prompts.shown[0].title, QStringLiteral("Save Settings"));
        QCOMPARE(m_t->prompts.shown[0].icon, Prompts::Icon::Warning);
        QVERIFY(window().controls().methodOption(quorvel::Method::Compare)->isChecked());
        QCOMPARE(readRaw(iniPath()), old);
        // Looks for remains of the failed save. Hidden files are included, so a temporary file
        // with a matching name counts even if it is hidden.
        QCOMPARE(QDir(m_t->dir.path()).entryList({QStringLiteral("Quorvel*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Quorvel.ini")});
    }

    // The file is found whatever the case of its name, and written back under that name.
    void fileNameCaseDoesNotMatter()
    {
        const QString lower = m_t->dir.filePath(QStringLiteral("QUORVEL.INI"));
        QVERIFY(textfile::writeBytes(lower,
                                     settingsFile({" 5 ", " 1 ", " 0 ", " 16 ", "Courier New", " 10 ", "-1 ", " 1 "})));
        newWindow();
        // Method 5 is Call, while a window without a file shows Exact, so this proves the file was
        // found under its upper-case name.
        QVERIFY(window().controls().methodOption(quorvel::Method::Call)->isChecked());
        window().controls().saveSettingsButton->click();
        // A save under the usual spelling would leave a second file beside the first on a file
        // system that tells upper from lower case; the list must hold just the one.
        QCOMPARE(QDir(m_t->dir.path()).entryList({QStringLiteral("*.ini"), QStringLiteral("*.INI")}, QDir::Files),
                 QStringList{QStringLiteral("QUORVEL.INI")});
    }

    void editor_data()
    {
        QTest::addColumn<QString>("configured"); // line 21 of the settings file; "<none>" for no file;
                                                 // "<program>" an existing program with blanks in its path
        QTest::addColumn<QString>("folder");     // program folder below the temporary one
        QTest::addColumn<int>("startResult");
        QTest::addColumn<QStringList>("started"); // program and arguments; "DB" is the database path
        QTest::addColumn<QStringList>("shown");   // title | text
        QTest::addColumn<QString>("editorAfter");

        // Title and text joined in the same form in which editor() joins the recorded prompts.
        const QString reminder = QStringLiteral("Edit Database | Remember to save the database (using Wordpad or your "
                                                "default Editor defined in QUORVEL.INI) as a 'Text File' when you have "
                                                "made changes.");
        // With no editor configured, the default is chosen at the start of the editor and
        // remembered in the settings, so editorAfter is no longer empty.
        QTest::newRow("default on Linux: the desktop's opener")
            << "<none>"
            << "" << 0 << QStringList{"xdg-open", "DB"} << QStringList{} << "xdg-open";
        // The folder name would fall apart or run a command if it passed through a shell; the
        // database path has to arrive as one unchanged argument.
        QTest::newRow("folder with blanks and shell characters")
            << "<none>"
            << "Ham Radio; $(touch x) 'q'" << 0 << QStringList{"xdg-open", "DB"} << QStringList{} << "xdg-open";
        QTest::newRow("configured program with blanks in its folder and name")
            << "<program>"
            << "" << 0 << QStringList{"<program>", "DB"} << QStringList{} << "<program>";
        // No file of that full name exists, so the text is split at the blank into program and
        // argument. The row above has blanks as well but names an existing file and is kept whole.
        QTest::newRow("program with arguments")
            << "kate --new"
            << "" << 0 << QStringList{"kate", "--new", "DB"} << QStringList{} << "kate --new";
        QTest::newRow("write.exe: reminder first")
            << "write.exe"
            << "" << 0 << QStringList{"write.exe", "DB"} << QStringList{reminder} << "write.exe";
        // The reminder depends on the exact lower-case spelling, so this row gets none although
        // the same program is meant to be started.
        QTest::newRow("WRITE.EXE: no reminder")
            << "WRITE.EXE"
            << "" << 0 << QStringList{"WRITE.EXE", "DB"} << QStringList{} << "WRITE.EXE";
        // The start is attempted and recorded, and its result 53 produces the message. The path is
        // shown in capitals there, while the setting keeps its own spelling.
        QTest::newRow("missing program")
            << "/no/such/editor"
            << "" << 53 << QStringList{"/no/such/editor", "DB"}
            << QStringList{"Error nr:53 | Could not find editor/wordprocessor '/NO/SUCH/EDITOR'!\rEdit QUORVEL.INI "
                           "and change the default editor filename."}
            << "/no/such/editor";
    }
    void editor()
    {
        QFETCH(QString, configured);
        QFETCH(QString, folder);
        QFETCH(int, startResult);
        QFETCH(QStringList, started);
        QFETCH(QStringList, shown);
        QFETCH(QString, editorAfter);
        // The finder works on the database in its program folder, so country.txt is copied there
        // first, and the context gets the new folder before the window is made.
        if (!folder.isEmpty()) {
            QVERIFY(QDir(m_t->dir.path()).mkpath(folder));
            QVERIFY(QFile::copy(m_t->dir.filePath(QStringLiteral("country.txt")),
                                m_t->dir.filePath(folder + QStringLiteral("/country.txt"))));
            m_t->context.folder = ProgramFolder(m_t->dir.filePath(folder));
        }
        // A program file whose folder and name hold blanks: it is taken whole, not split.
        const QString program = m_t->path(QStringLiteral("My Editors/ed it"));
        QVERIFY(QDir(m_t->dir.path()).mkpath(QStringLiteral("My Editors")));
        m_t->write(QStringLiteral("My Editors/ed it"), "#!/bin/sh\n");
        // The temporary path is not known when the rows are built, so the placeholders are filled
        // in here, in the local copies that QFETCH made.
        configured.replace(QLatin1String("<program>"), program);
        editorAfter.replace(QLatin1String("<program>"), program);
        started.replaceInStrings(QStringLiteral("<program>"), program);
        if (configured != QLatin1String("<none>")) {
            QVERIFY(textfile::writeBytes(
                m_t->context.folder.file(QStringLiteral("Quorvel.ini")),
                settingsFile({" 1 ", " 1 ", " 0 ", " 16 ", "Courier New", " 10 ", "-1 ", " 1 ", configured})));
        }
        // The recording shell starts nothing and answers with this number, 0 for success or 53 for
        // a program that was not found.
        m_t->shell.startResult = startResult;
        newWindow();
        QCOMPARE(m_t->context.values.WindowsFamily, std::int16_t(1));
        window().startExternalEditor();

        // The pattern matches an entry that is DB from start to end, so the same letters inside a
        // path stay as they are.
        started.replaceInStrings(QRegularExpression(QStringLiteral("^DB$")),
                                 m_t->context.folder.file(QStringLiteral("country.txt")));
        // Compares the whole list, so a second start or an argument split in two fails as well.
        QCOMPARE(m_t->shell.started, QList<QStringList>{started});
        QStringList messages;
        for (const auto& message : m_t->prompts.shown)
            messages << message.title + QStringLiteral(" | ") + message.text;
        QCOMPARE(messages, shown);
        // Errors carry the warning icon and the reminder the information icon; the title tells
        // which of the two a message is.
        for (const auto& message : m_t->prompts.shown)
            QCOMPARE(message.icon, message.title.startsWith(QLatin1String("Error")) ? Prompts::Icon::Warning
                                                                                    : Prompts::Icon::Information);
        QCOMPARE(window().settings().editorPath, editorAfter);
    }

    // The default chosen stays for the next call and goes into the file at the next save.
    void defaultEditorIsKept()
    {
        newWindow();
        window().startExternalEditor();
        // The second call finds the default already in the settings, and it must lead to the same
        // command as the first.
        window().startExternalEditor();
        QCOMPARE(m_t->shell.started.size(), 2);
        QCOMPARE(m_t->shell.started[0], m_t->shell.started[1]);
        window().controls().saveSettingsButton->click();
        QVERIFY(readRaw(iniPath()).contains("[Default editor (empty = MS wordpad else specify path and filename)]\r\n"
                                            "xdg-open\r\n"));
    }

    // Through the real desktop shell: a program that is not there is reported, nothing is started.
    void missingProgramThroughTheDesktopShell()
    {
        DesktopShell desktop;
        // Replaces the recording shell before the window exists, so the editor start goes through
        // the real one and m_t->shell records nothing.
        m_t->context.shell = &desktop;
        QVERIFY(textfile::writeBytes(iniPath(), settingsFile({" 1 ", " 1 ", " 0 ", " 16 ", "Courier New", " 10 ", "-1 ",
                                                              " 1 ", "kestrava-no-such-editor"})));
        newWindow();
        window().startExternalEditor();
        QCOMPARE(m_t->prompts.shown.size(), 1);
        QCOMPARE(m_t->prompts.shown[0].title, QStringLiteral("Error nr:53"));
        // Only the start of the text is compared, up to the carriage return behind the program
        // name, which is shown in capitals.
        QVERIFY(m_t->prompts.shown[0].text.startsWith(
            QStringLiteral("Could not find editor/wordprocessor 'KESTRAVA-NO-SUCH-EDITOR'!\r")));
    }

    // Through the real desktop shell: the editor gets the database path as one argument of its
    // own, blanks, quotes and shell characters of the program folder untouched.
    void realEditorGetsTheDatabaseAsOneArgument()
    {
        DesktopShell desktop;
        m_t->context.shell = &desktop;
        // If a shell expanded this name, the part in $( ) would create a file called pwned, which
        // the last checks look for. The quotes and the semicolon would break the path apart in the
        // same case.
        const QString folder = QStringLiteral("Ham Radio; $(touch pwned) 'q' \"x\"");
        QVERIFY(QDir(m_t->dir.path()).mkpath(folder));
        m_t->context.folder = ProgramFolder(m_t->path(folder));
        m_t->copyFixture(QStringLiteral("prefix/country.txt"), folder + QStringLiteral("/country.txt"));
        const QString editor = m_t->path(QStringLiteral("My Editors/record args"));
        QVERIFY(QDir(m_t->dir.path()).mkpath(QStringLiteral("My Editors")));
        // The script writes the number of its arguments and then each argument on a line of its
        // own. It fills args.tmp and renames it at the end, so args.txt is complete as soon as it
        // exists, which is all the test waits for.
        m_t->write(QStringLiteral("My Editors/record args"),
                   "#!/bin/sh\n"
                   "d=$(dirname \"$0\")\n"
                   "printf '%s\\n' \"$#\" \"$@\" > \"$d/args.tmp\" && mv \"$d/args.tmp\" \"$d/args.txt\"\n");
        // This time the file is really executed, so it needs the owner's execute permission.
        QVERIFY(QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_t->write(folder + QStringLiteral("/Quorvel.ini"),
                   settingsFile({" 1 ", " 1 ", " 0 ", " 16 ", "Courier New", " 10 ", "-1 ", " 1 ", editor}));
        newWindow();
        window().startExternalEditor();
        QVERIFY(m_t->prompts.shown.isEmpty());
        const QString args = m_t->path(QStringLiteral("My Editors/args.txt"));
        // The editor runs as a process of its own and startExternalEditor() does not hand back its
        // output, so the test polls for the file for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(args), 10000);
        // The leading 1 is the argument count: a path split at its blanks would give a higher
        // number and more lines.
        QCOMPARE(QString::fromUtf8(m_t->read(QStringLiteral("My Editors/args.txt"))),
                 QStringLiteral("1\n") + m_t->context.folder.file(QStringLiteral("country.txt")) + u'\n');
        // A file made by touch would land in the current folder of whichever process ran it, so
        // the temporary folder, the program folder and the test's own current folder are searched.
        QVERIFY(QDir(m_t->dir.path()).entryList({QStringLiteral("pwned")}).isEmpty());
        QVERIFY(QDir(m_t->path(folder)).entryList({QStringLiteral("pwned")}).isEmpty());
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    }

    // Add/Edit DXCC asks for the add-prefix dialog, modal, for this window; once it has been
    // closed the focus is back in the search box of the selected field.
    void addEditDxccOpensTheAddPrefixDialog()
    {
        newWindow();
        // The focus checks below need an active window, since QApplication::focusWidget() reports
        // nothing while no window of the program is active.
        QVERIFY(QTest::qWaitForWindowActive(m_form.data()));
        window().controls().countryOption->click();
        QVERIFY(window().controls().addEditDxccButton->isEnabled());
        QCOMPARE(window().controls().addEditDxccButton->toolTip(),
                 QStringLiteral("Add a prefix or edit DXCC database"));
        // A click() from code does not move the focus as a mouse click may, so it is put on the
        // button first. The later move to the country box is then a real change.
        window().controls().addEditDxccButton->setFocus();
        window().controls().addEditDxccButton->click();
        QCOMPARE(m_t->windows.names(), QStringList{QStringLiteral("addPrefix")});
        QCOMPARE(m_t->windows.requests[0].owner.data(), m_form.data());
        QCOMPARE(m_t->windows.requests[0].modality, Modality::Modal);
        // The request was only recorded and no dialog is open, so the focus must stay on the
        // button until closeLast() reports the dialog as closed.
        QCOMPARE(QApplication::focusWidget(), window().controls().addEditDxccButton);
        m_t->windows.closeLast();
        QCOMPARE(QApplication::focusWidget(), window().controls().countryBox);
    }

    // A prefix added in the dialog is found by the finder's next search; the dialog's Edit opens
    // the database with the finder's editor.
    void dialogWorksOnTheFindersDatabaseAndEditor()
    {
        m_t->write(QStringLiteral("Quorvel.ini"),
                   settingsFile({" 1 ", " 1 ", " 0 ", " 16 ", "Courier New", " 10 ", "-1 ", " 1 ", "kate --new"}));
        newWindow();
        // The dialog gets the same context as the finder, which is how it reaches the same
        // database. It is a local object and so is gone before cleanup() deletes the window.
        AddPrefixDialog dialog(m_t->context, m_form.data());
        dialog.controls().prefixBox->setText(QStringLiteral("zz9"));
        dialog.controls().countryBox->setText(QStringLiteral("Nowhere Island"));
        dialog.controls().addButton->click();
        dialog.controls().editButton->click();
        // The configured "kate --new" is split into program and argument here just as when the
        // finder itself starts the editor.
        QCOMPARE(m_t->shell.started, (QList<QStringList>{{QStringLiteral("kate"), QStringLiteral("--new"),
                                                          m_t->path(QStringLiteral("country.txt"))}}));

        // The prefix was entered in small letters and is searched in capitals. The finder was open
        // before the record was added, so it must see the change without being activated again.
        window().controls().prefixBox->setText(QStringLiteral("ZZ9"));
        window().findFromUser();
        // The prefix is filled up with blanks to 25 characters, here 3 + 22, before the rest of
        // the record follows.
        QCOMPARE(window().outputText(),
                 QStringLiteral("ZZ9") + QString(22, u' ') + QStringLiteral("14  Nowhere Island \r\n"));
        QCOMPARE(m_t->prompts.shown.size(), 1); // the question before the record was added
    }
};

// Supplies a main() with a QApplication, which widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestPrefixFinderSettings)
#include "tst_prefix_finder_settings.moc"
