// The add-prefix dialog driven as the user drives it: the record it appends, its checks and
// messages, the DXCC proposal, help, Exit and Edit.
#include "app/app_context.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "common/text_file.h"
#include "prefix/add_prefix_dialog.h"
#include "prefix/country_database.h"
#include "test_context.h"

#include "program_run.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Answer = Prompts::Answer;

// The tests compare these texts in full, so a changed wording in the dialog has to be changed here
// too.
const QString ConfirmText = QStringLiteral("Are you sure to Add this prefix to the database?");
const QString ZoneText = QStringLiteral("To many characters in your 'CQ-zone' selection! Maximum 2 characters.");
const QString NoPrefixText = QStringLiteral("You MUST enter a prefix to able to add it to the database!");
// What init() writes before each test. It ends in a line end, so a record added to it follows
// directly, without an extra CR LF in front.
const QByteArray Existing = "DL                DL     14  Germany\r\n";

} // namespace

// Each test works on a dialog and a context of its own, made by init() and dropped by cleanup(). A
// test fills the boxes or sends keys, clicks a button, then reads what the click left behind: the
// messages recorded in m_t->prompts, the editor start recorded in m_t->shell, the bytes of
// country.txt and the state of the boxes. Because the prompts answer from a prepared list, a click
// runs through to its end without waiting for a user.
class TestAddPrefixDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> m_t;
    // Declared after m_t so that it is destroyed first: the dialog is built on the context that
    // m_t owns.
    std::unique_ptr<AddPrefixDialog> m_dialog;

    QString database() const { return m_t->path(QStringLiteral("country.txt")); }
    // Joins title and text of each recorded message, in the order shown, so that one comparison
    // checks number, order and wording. A question becomes "Add Prefix | Are you sure ...".
    QStringList messages() const
    {
        QStringList list;
        for (const auto& shown : m_t->prompts.shown)
            list << shown.title + QStringLiteral(" | ") + shown.text;
        return list;
    }
    // Sets the boxes directly, with no focus moving between them. That is why a test can leave the
    // DXCC box empty: the proposal is made when the focus enters that box. setEditText() also
    // accepts a zone that is not in the list, such as "123".
    void fill(const QString& prefix, const QString& country, const QString& dxcc, const QString& zone)
    {
        m_dialog->controls().prefixBox->setText(prefix);
        m_dialog->controls().countryBox->setText(country);
        m_dialog->controls().dxccBox->setText(dxcc);
        m_dialog->controls().zoneBox->setEditText(zone);
    }

private slots:
    // Qt Test runs this before each test function and each data row, so no row sees the file or
    // the messages of the row before. The database has to exist before the dialog is built on its
    // context.
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->write(QStringLiteral("country.txt"), Existing);
        m_t->context.values.WindowsFamily = 1;
        m_dialog = std::make_unique<AddPrefixDialog>(m_t->context);
    }
    void cleanup()
    {
        // The dialog goes first, while the context it was built on still exists.
        m_dialog.reset();
        m_t.reset();
    }

    // "Update from cty.dat...": a file dialog, then the update; a message tells how it went.
    void updateFromCty_data()
    {
        // Picks both the text appended to the newer file and the outcome that is checked.
        QTest::addColumn<bool>("parses");
        QTest::newRow("newer file") << true;
        QTest::newRow("file that does not parse") << false;
    }
    // Puts a cty.dat and a country.txt with one added line in the program folder, picks a newer
    // cty.dat through the file dialog and checks both files afterwards. Either both are replaced,
    // or both stay byte for byte as they were.
    void updateFromCty()
    {
        QFETCH(bool, parses);
        m_t->copyData(QStringLiteral("cty.dat"));
        m_t->copyData(QStringLiteral("country.txt"));
        // Stands for a line the user added. The update has to recognise it as not coming from the
        // country data and carry it over unchanged.
        const QByteArray userLine = " 0000 DL0XYZ            DL     14  Fed. Rep. of Germany \r\n";
        m_t->write(QStringLiteral("country.txt"), readRaw(database()) + userLine);
        // Both files are read before the click, so the failing row can show that neither was
        // touched.
        const QByteArray countryBefore = readRaw(database());
        const QByteArray ctyBefore = readRaw(m_t->path(QStringLiteral("cty.dat")));
        const QString newer = m_t->path(QStringLiteral("newer/cty.dat"));
        // The folder is needed before the file can be written into it. The newer file is also
        // called cty.dat, so it cannot lie beside the one already in the program folder.
        QVERIFY(QDir().mkpath(m_t->path(QStringLiteral("newer"))));
        // The good entity line has eight fields, each closed by a colon, the last being Z9Z. The
        // bad one stops after the seventh, without its colon, so it cannot be read as an entity
        // although all the text before it is valid.
        m_t->write(QStringLiteral("newer/cty.dat"),
                   ctyBefore + (parses ? "Zeta Reef:  32:  56:  OC:  -22.00:  -175.00:  -12.0:  Z9Z:\r\n    Z9Z;\r\n"
                                       : "Zeta Reef:  32:  56:  OC:  -22.00:  -175.00:  -12.0\r\n    Z9Z;\r\n"));

        m_dialog->show();
        QCOMPARE(m_dialog->controls().updateButton->text(), QStringLiteral("Update from cty.dat..."));
        QVERIFY(m_dialog->controls().updateButton->isEnabled());
        // click() has to return while the file dialog is still open, since the next lines look for
        // it and operate it. A file dialog that ran its own blocking loop would stop the test
        // here.
        m_dialog->controls().updateButton->click();
        auto* files = m_dialog->findChild<QFileDialog*>(QStringLiteral("CtyFileDialog"));
        QVERIFY(files);
        QVERIFY(files->isVisible());
        // Nothing may be reported before a file has been chosen.
        QVERIFY(m_t->prompts.shown.isEmpty());
        files->selectFile(newer);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        // The call is direct, in the same thread, so the update has finished and its message is
        // recorded when it returns.
        QVERIFY(QMetaObject::invokeMethod(files, "accept")); // as the Open button does

        QCOMPARE(m_t->prompts.shown.size(), 1);
        const RecordingPrompts::Shown& shown = m_t->prompts.shown.first();
        QCOMPARE(shown.title, QStringLiteral("Update from cty.dat"));
        if (parses) {
            QCOMPARE(shown.icon, Prompts::Icon::Information);
            // The version and the counts depend on the cty.dat in the test data. Replacing that
            // file means replacing these numbers as well.
            QCOMPARE(shown.text, QStringLiteral("The country data now comes from cty.dat version 20230502: 347 "
                                                "entities, 7761 records in country.txt, and 1 line(s) of your own "
                                                "kept at its end."));
            // The added entity comes last in the newer file and so gives the last generated
            // record: Z9Z as prefix and DXCC, and 32, the first number of its line, as zone. The
            // user's line follows it unchanged.
            QVERIFY(readRaw(database()).endsWith(" 0000 Z9Z               Z9Z    32  Zeta Reef\r\n" + userLine));
            QCOMPARE(readRaw(m_t->path(QStringLiteral("cty.dat"))), readRaw(newer));
        } else {
            QCOMPARE(shown.icon, Prompts::Icon::Warning);
            // The line number is left open, because it depends on the length of the test data.
            QVERIFY2(shown.text.startsWith(QStringLiteral("Nothing was changed: ") + newer + QStringLiteral(": line ")),
                     qPrintable(shown.text));
            QVERIFY2(shown.text.contains(QLatin1String("not an entity line")), qPrintable(shown.text));
            QCOMPARE(readRaw(database()), countryBefore);
            QCOMPARE(readRaw(m_t->path(QStringLiteral("cty.dat"))), ctyBefore);
        }
    }

    void layout()
    {
        AddPrefixDialog& d = *m_dialog;
        QCOMPARE(d.windowTitle(), QStringLiteral("Add Prefix To Database"));
        // The divisions leave no remainder: the dialog is 347 by 264 pixels.
        QCOMPARE(d.size(), QSize(5205 / 15, 3960 / 15));
        QVERIFY(!(d.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(d.controls().frame->title(), QString());
        const QList<QPair<QLabel*, QString>> labels{{d.controls().prefixLabel, "Prefix:"},
                                                    {d.controls().countryLabel, "Country:"},
                                                    {d.controls().dxccLabel, "DXCC:"},
                                                    {d.controls().zoneLabel, "CQ-Zone:"}};
        for (const auto& [label, caption] : labels) {
            QCOMPARE(label->text(), caption);
            QCOMPARE(label->parentWidget(), d.controls().frame);
        }
        // These limits bound what the add writes. With 10, 40 and 6 characters and a zone of two,
        // a record is 76 characters long, as the longest row of addPrefix_data() shows.
        QCOMPARE(d.controls().prefixBox->maxLength(), 10);
        QCOMPARE(d.controls().countryBox->maxLength(), 40);
        QCOMPARE(d.controls().dxccBox->maxLength(), 6);
        // The casts give the list one element type. Line edits and a combo box have none in common
        // that the compiler would deduce.
        for (QWidget* bold :
             {static_cast<QWidget*>(d.controls().prefixBox), static_cast<QWidget*>(d.controls().countryBox),
              static_cast<QWidget*>(d.controls().dxccBox), static_cast<QWidget*>(d.controls().zoneBox)}) {
            QVERIFY2(bold->font().bold(), qPrintable(bold->objectName()));
            QCOMPARE(bold->font().family(), QStringLiteral("MS Sans Serif"));
        }
        // Child widgets inherit the font of their parent, so this shows that the bold is set on
        // the boxes and not on the frame around them.
        QVERIFY(!d.controls().addButton->font().bold());
        // The trailing blank is part of the caption and is compared with it.
        QCOMPARE(d.controls().addButton->text(), QStringLiteral("Add "));
        QCOMPARE(d.controls().addButton->toolTip(), QStringLiteral("Add entered Prefix to DXCC database"));
        QCOMPARE(d.controls().editButton->text(), QStringLiteral("Edit"));
        QCOMPARE(d.controls().editButton->toolTip(), QStringLiteral("Start external editor"));
        QCOMPARE(d.controls().exitButton->text(), QStringLiteral("Exit"));
        QCOMPARE(d.controls().helpButton->text(), QStringLiteral("Help"));
        for (QWidget* inFrame :
             {static_cast<QWidget*>(d.controls().prefixBox), static_cast<QWidget*>(d.controls().zoneBox),
              static_cast<QWidget*>(d.controls().addButton), static_cast<QWidget*>(d.controls().editButton),
              static_cast<QWidget*>(d.controls().picture)})
            QCOMPARE(inFrame->parentWidget(), d.controls().frame);
        // Exit and Help below the frame, at the left and the right.
        QCOMPARE(d.controls().exitButton->parentWidget(), &d);
        // The button's y() and the frame's geometry() can be compared because both count from the
        // dialog's own corner, which is why the button's parent is checked first.
        QVERIFY(d.controls().exitButton->y() >= d.controls().frame->geometry().bottom());
        QVERIFY(d.controls().helpButton->x() > d.width() / 2 && d.controls().exitButton->x() < d.width() / 2);
        QVERIFY(d.controls().helpButton->y() == d.controls().exitButton->y());
    }

    // The list runs from "00" to "40", 41 entries with two digits each, and ends with an entry of
    // two blanks for an unknown zone, which makes 42. The order matters to the user too, as the
    // help text speaks of the blank entry at the end.
    void zoneList()
    {
        QStringList expected;
        for (int zone = 0; zone <= 40; ++zone)
            expected << QString::asprintf("%02d", zone);
        expected << QStringLiteral("  ");
        QStringList items;
        for (int i = 0; i < m_dialog->controls().zoneBox->count(); ++i)
            items << m_dialog->controls().zoneBox->itemText(i);
        QCOMPARE(items, expected);
        QCOMPARE(items.size(), 42);
        QVERIFY(m_dialog->controls().zoneBox->isEditable());
        QCOMPARE(m_dialog->controls().zoneBox->currentText(), QStringLiteral("14"));
    }

    // The rows cover the text of the record, the state of the file before it, a refusal to add,
    // and the two checks with their order. The appended column holds the exact bytes, padding and
    // line end included, and is empty where nothing may be written.
    void addPrefix_data()
    {
        QTest::addColumn<QByteArray>("before"); // the database before; "<none>" for no file
        QTest::addColumn<QStringList>("input"); // prefix, country, DXCC, zone
        QTest::addColumn<int>("answer");        // to the question, when asked
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("after"); // the four boxes afterwards

        // Title and question joined the way messages() joins them.
        const QString ask = QStringLiteral("Add Prefix | ") + ConfirmText;
        // An empty DXCC box does not stay empty after an add: it then holds the six blanks that
        // were written to the record.
        const QString six(6, u' ');
        // The prefix is written in upper case. Between DL and 14 stand 23 blanks: 15 that fill the
        // prefix to 17 characters, a separator, six for the DXCC and another separator.
        QTest::newRow("dl Germany, empty DXCC, zone 14")
            << Existing << QStringList{"dl", "Germany", "", "14"} << int(Answer::Yes)
            << QByteArray(" 0000 DL                       14  Germany \r\n") << QStringList{ask}
            << QStringList{"", "", six, "14"};
        QTest::newRow("zone 5 stays one digit")
            << Existing << QStringList{"EA8", "Canary Islands", "EA8", "5"} << int(Answer::Yes)
            << QByteArray(" 0000 EA8               EA8    5   Canary Islands \r\n") << QStringList{ask}
            << QStringList{"", "", "EA8", "5"};
        // The record gets ZZ while the box keeps the typed zz, so upper case is applied to the
        // record and not to the box. The cleared zone becomes two blanks in both places.
        QTest::newRow("zone cleared: two blanks")
            << Existing << QStringList{"zz9", "Nowhere", "zz", ""} << int(Answer::Yes)
            << QByteArray(" 0000 ZZ9               ZZ         Nowhere \r\n") << QStringList{ask}
            << QStringList{"", "", "zz", "  "};
        QTest::newRow("country keeps its case")
            << Existing << QStringList{"DA0", "Federal Republic of germany", "DL", "14"} << int(Answer::Yes)
            << QByteArray(" 0000 DA0               DL     14  Federal Republic of germany \r\n") << QStringList{ask}
            << QStringList{"", "", "DL", "14"};
        // 6 leading characters, 17 for the prefix, 1 blank, 6 for the DXCC, 1 blank, 2 for the
        // zone, 2 blanks, 40 for the country and 1 closing blank make 76.
        QTest::newRow("longest entry: 76 characters")
            << Existing << QStringList{"ABCDEFGHIJ", "A country name of forty characters......", "ABCDEF", "40"}
            << int(Answer::Yes)
            << QByteArray(" 0000 ABCDEFGHIJ        ABCDEF 40  A country name of forty characters...... \r\n")
            << QStringList{ask} << QStringList{"", "", "ABCDEF", "40"};
        // Without the CR LF in front, the new record would run on in the line of the old one and
        // its columns would be lost.
        QTest::newRow("last line without its line end gets one first")
            << QByteArray("DL                DL     14  Germany") << QStringList{"dl", "Germany", "", "14"}
            << int(Answer::Yes) << QByteArray("\r\n 0000 DL                       14  Germany \r\n") << QStringList{ask}
            << QStringList{"", "", six, "14"};
        QTest::newRow("missing database is created")
            << QByteArray("<none>") << QStringList{"dl", "Germany", "DL", "14"} << int(Answer::Yes)
            << QByteArray(" 0000 DL                DL     14  Germany \r\n") << QStringList{ask}
            << QStringList{"", "", "DL", "14"};
        // Answering No leaves the file alone but still empties the prefix and country boxes, while
        // DXCC and zone stay for the next entry.
        QTest::newRow("No writes nothing and clears prefix and country")
            << Existing << QStringList{"dl", "Germany", "DL", "14"} << int(Answer::No) << QByteArray()
            << QStringList{ask} << QStringList{"", "", "DL", "14"};
        // A failed check shows its message in place of the question and leaves all four boxes as
        // typed.
        QTest::newRow("zone 123: too many characters")
            << Existing << QStringList{"dl", "Germany", "DL", "123"} << int(Answer::Yes) << QByteArray()
            << QStringList{QStringLiteral("To many characters | ") + ZoneText}
            << QStringList{"dl", "Germany", "DL", "123"};
        // Both checks would fail here. The single message expected fixes their order: zone first,
        // then prefix.
        QTest::newRow("zone of 3 reported before an empty prefix")
            << Existing << QStringList{"", "Germany", "", "123"} << int(Answer::Yes) << QByteArray()
            << QStringList{QStringLiteral("To many characters | ") + ZoneText} << QStringList{"", "Germany", "", "123"};
        QTest::newRow("empty prefix with a valid zone")
            << Existing << QStringList{"", "Germany", "DL", "14"} << int(Answer::Yes) << QByteArray()
            << QStringList{QStringLiteral("No prefix | ") + NoPrefixText} << QStringList{"", "Germany", "DL", "14"};
    }
    void addPrefix()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, input);
        QFETCH(int, answer);
        QFETCH(QByteArray, appended);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, after);
        // init() has already written a database, so the missing one has to be made by removing it.
        if (before == "<none>")
            QVERIFY(QFile::remove(database()));
        else
            QVERIFY(textfile::writeBytes(database(), before));
        fill(input[0], input[1], input[2], input[3]);
        // Queued before the click, because the prompts answer while the click is still running. In
        // rows whose check fails, the Yes stays unused; if the dialog asked all the same, it would
        // write and the comparison of the file would fail.
        m_t->prompts.answers << Answer(answer);

        m_dialog->controls().addButton->click();

        QCOMPARE(messages(), shown);
        // A message with Yes and No buttons is the question and carries the information icon,
        // while a failed check carries the warning icon.
        if (!m_t->prompts.shown.isEmpty()) {
            const auto& first = m_t->prompts.shown.first();
            const bool question = first.buttons == Prompts::Buttons::YesNo;
            QCOMPARE(first.icon, question ? Prompts::Icon::Information : Prompts::Icon::Warning);
        }
        // Comparing the whole file also shows that the old content was neither changed nor
        // reordered.
        QCOMPARE(readRaw(database()), (before == "<none>" ? QByteArray() : before) + appended);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE((QStringList{m_dialog->controls().prefixBox->text(), m_dialog->controls().countryBox->text(),
                              m_dialog->controls().dxccBox->text(), m_dialog->controls().zoneBox->currentText()}),
                 after);
    }

    // What the dialog appends is what the prefix finder's next search finds.
    void addedPrefixIsFound()
    {
        // The country is typed in mixed case and the prefix in lower case, while both searches
        // below use upper-case keys. No answer is queued, so the record is written on the
        // recorder's default answer.
        fill(QStringLiteral("zz9"), QStringLiteral("Nowhere Island"), QString(), QStringLiteral("14"));
        m_dialog->controls().addButton->click();
        std::int16_t remembered = 0;
        const auto exact =
            quorvel::scanFile(database(), quorvel::Field::Prefix, quorvel::Method::Exact, u"ZZ9", remembered);
        QCOMPARE(exact.hitCount, 1);
        // The output leaves out the six leading characters of the record. After ZZ9 come 22
        // blanks: 14 to fill the prefix to 17 characters, a separator, six for the empty DXCC and
        // another separator.
        QCOMPARE(exact.output, QStringLiteral("ZZ9") + QString(22, u' ') + QStringLiteral("14  Nowhere Island \r\n"));
        const auto country =
            quorvel::scanFile(database(), quorvel::Field::Country, quorvel::Method::Partial, u"NOWHERE", remembered);
        QCOMPARE(country.hitCount, 1);
    }

    void failedWriteKeepsTheBoxes_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("title");
        QTest::newRow("database is a folder") << QStringLiteral("folder") << QStringLiteral("Error nr:75");
        QTest::newRow("program folder is gone") << QStringLiteral("gone") << QStringLiteral("Error nr:76");
    }
    // Makes the write fail after the user has said yes, once because a folder has the name of the
    // database and once because the program folder does not exist. The title carries the error
    // number that tells the two apart.
    void failedWriteKeepsTheBoxes()
    {
        QFETCH(QString, damage);
        QFETCH(QString, title);
        if (damage == QLatin1String("folder")) {
            // The file from init() has to go before a folder can take its name.
            QVERIFY(QFile::remove(database()));
            QVERIFY(QDir(m_t->dir.path()).mkdir(QStringLiteral("country.txt")));
        } else {
            // The folder is changed after the dialog was built, so this row relies on the dialog
            // taking the path from the context at the time of the click.
            m_t->context.folder = ProgramFolder(m_t->dir.filePath(QStringLiteral("gone")));
        }
        fill(QStringLiteral("dl"), QStringLiteral("Germany"), QStringLiteral("DL"), QStringLiteral("14"));
        m_dialog->controls().addButton->click();
        // The first message is the question, the second the failure, hence index 1 below.
        QCOMPARE(m_t->prompts.shown.size(), 2);
        QCOMPARE(m_t->prompts.shown[1].text, QStringLiteral("Could not add prefix to database. (cd-rom?)"));
        QCOMPARE(m_t->prompts.shown[1].title, title);
        QCOMPARE(m_t->prompts.shown[1].icon, Prompts::Icon::Warning);
        // Unlike after a No, the entry stays in the boxes, so the user can try again without
        // retyping it.
        QCOMPARE(m_dialog->controls().prefixBox->text(), QStringLiteral("dl"));
        QCOMPARE(m_dialog->controls().countryBox->text(), QStringLiteral("Germany"));
        // The failed add must not create the missing folder on its way.
        QVERIFY(!QFileInfo::exists(m_t->dir.filePath(QStringLiteral("gone"))));
    }

    // A Latin-1 database cannot hold Cyrillic: the user is told so before being asked, nothing is
    // written (no "??????" in the file), and the boxes keep what was typed.
    void latin1DatabaseRefusesWhatItCannotHold()
    {
        // The byte F6 followed by a plain letter is not valid UTF-8, which makes this a Latin-1
        // file. New text has to be written in the encoding the file already has.
        const QByteArray latin1("  0000 DL                DL     14  K\xf6ln \r\n");
        QVERIFY(textfile::writeBytes(database(), latin1));
        fill(QStringLiteral("r9"), QString::fromUtf8("Россия"), QStringLiteral("UA9"), QStringLiteral("17"));
        m_dialog->controls().addButton->click();
        // A single message means that the refusal took the place of the question and did not
        // follow it.
        QCOMPARE(m_t->prompts.shown.size(), 1);
        QCOMPARE(m_t->prompts.shown[0].title, QStringLiteral("Add Prefix"));
        QCOMPARE(m_t->prompts.shown[0].icon, Prompts::Icon::Warning);
        QVERIFY2(m_t->prompts.shown[0].text.contains(QLatin1String("Latin-1")) &&
                     m_t->prompts.shown[0].text.contains(QString::fromUtf8("Рос")),
                 qPrintable(m_t->prompts.shown[0].text));
        QCOMPARE(m_t->read(QStringLiteral("country.txt")), latin1);
        QCOMPARE(m_dialog->controls().prefixBox->text(), QStringLiteral("r9"));
        QCOMPARE(m_dialog->controls().countryBox->text(), QString::fromUtf8("Россия"));
    }

    void dxccProposal_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("typedBefore");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("ea8") << QStringLiteral("ea8") << QString() << QStringLiteral("EA8");
        // The prefix fills its box with ten characters, and the first five, in upper case, are
        // proposed. That is one less than the DXCC box can hold.
        QTest::newRow("first five characters") << QStringLiteral("dl1abcdefg") << QString() << QStringLiteral("DL1AB");
        QTest::newRow("no prefix: empty") << QString() << QStringLiteral("XX") << QString();
        QTest::newRow("typed text replaced") << QStringLiteral("oh0") << QStringLiteral("OHX") << QStringLiteral("OH0");
    }
    void dxccProposal()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, typedBefore);
        QFETCH(QString, proposed);
        m_dialog->show();
        // Without an active window the keys below would not move the focus, and no proposal would
        // be made.
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        m_dialog->controls().dxccBox->setText(typedBefore);
        m_dialog->controls().prefixBox->setFocus();
        QTest::keyClicks(m_dialog->controls().prefixBox, prefix);
        // One Tab leads from the prefix box straight to the DXCC box, and it is the arrival of the
        // focus there that fills in the proposal.
        QTest::keyClick(m_dialog->controls().prefixBox, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_dialog->controls().dxccBox);
        QCOMPARE(m_dialog->controls().dxccBox->text(), proposed);
        // The proposal arrives selected, ready to be kept or typed over; what is typed once the
        // box has the focus stays.
        QCOMPARE(m_dialog->controls().dxccBox->selectedText(), proposed);
        // End drops the selection, so the Z is added behind the proposal and does not replace it.
        // For DL1AB the result is six characters, just what the box can hold.
        QTest::keyClick(m_dialog->controls().dxccBox, Qt::Key_End);
        QTest::keyClicks(m_dialog->controls().dxccBox, QStringLiteral("Z"));
        QCOMPARE(m_dialog->controls().dxccBox->text(), proposed + QStringLiteral("Z"));
    }

    // Coming back to the dialog (after a message box, say) is no move into the box.
    void proposalNotRepeatedWhenTheDialogIsActivatedAgain()
    {
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        m_dialog->controls().prefixBox->setText(QStringLiteral("ea8"));
        // Moving in by Tab puts EA8 into the box, which the next line then shortens to EA, as a
        // user might.
        m_dialog->controls().dxccBox->setFocus(Qt::TabFocusReason);
        m_dialog->controls().dxccBox->setText(QStringLiteral("EA"));
        // The same event as for a real move, but with the reason Qt gives when a window becomes
        // active again. If the dialog looked at the event type alone, it would put EA8 back.
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(m_dialog->controls().dxccBox, &back);
        QCOMPARE(m_dialog->controls().dxccBox->text(), QStringLiteral("EA"));
    }

    void help()
    {
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        // The focus starts in another box, so the last check shows that Help moves it to the
        // prefix box.
        m_dialog->controls().countryBox->setFocus();
        m_dialog->controls().helpButton->click();
        QCOMPARE(m_t->prompts.shown.size(), 1);
        QCOMPARE(m_t->prompts.shown[0].title, QStringLiteral("Help on ADD/EDIT DATABASE"));
        QCOMPARE(m_t->prompts.shown[0].icon, Prompts::Icon::Information);
        // The paragraphs are separated by lone CR characters, and they are compared along with the
        // text.
        QCOMPARE(m_t->prompts.shown[0].text,
                 QStringLiteral("You can add a prefix to the database (be sure that the prefix does not already exist "
                                "in the database).\r"
                                "You always need to enter a prefix. A country or CQ-zone is not needed if you don't "
                                "know it.\r"
                                "If you don't know the correct continent, cq-zon or itu-zone then type 2 spaces in the "
                                "selection-box or select the blank entry on the end of the list of the selection "
                                "box.\r\r"
                                "When your changes are made, then save the file.\r"
                                "Note: if you are using 'WordPad' to edit your database it will ask you to save the "
                                "document in a different file-format. Select 'TEXT DOCUMENT' to save the "
                                "database-file!!"));
        QCOMPARE(QApplication::focusWidget(), m_dialog->controls().prefixBox);
    }

    void exitClosesTheDialog()
    {
        // open() shows the dialog and returns at once, so the test can go on to click Exit.
        m_dialog->open();
        QSignalSpy finished(m_dialog.get(), &QDialog::finished);
        m_dialog->controls().exitButton->click();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(finished.size(), 1);
        QVERIFY(m_t->prompts.shown.isEmpty());
    }

    // Opened on its own, Edit starts the default editor of the system's family on the database.
    void editStartsTheEditorOnTheDatabase()
    {
        m_dialog->controls().editButton->click();
        QCOMPARE(m_t->shell.started.size(), 1);
        QCOMPARE(m_t->shell.started[0].last(), database());
        // The entry holds two items, with the path of the database as the second, so the editor
        // gets no further arguments.
        QCOMPARE(m_t->shell.started[0].size(), 2);
        QVERIFY(m_t->prompts.shown.isEmpty());
    }
};

// The test needs widgets, so this macro creates a QApplication. The class is declared in a source
// file, which is why its generated meta-object code is included at the end.
QTEST_MAIN(TestAddPrefixDialog)
#include "tst_add_prefix_dialog.moc"
