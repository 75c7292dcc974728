/*
 * Tests message boxes, program starts and stored settings by their real effects: a modal box on
 * the screen, a shell that writes a file, and ini files in a temporary folder. The box is answered
 * from a timer because the call that shows it does not return before it is closed. The settings
 * tests look at the files themselves or read through a new store, so a value must have left the
 * object that wrote it. A prompt class that records questions and answers from a queue is tested
 * alongside.
 */
#include "common/desktop_services.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestServices : public QObject {
    Q_OBJECT
private slots:
    void messageBoxShowsTextTitleIconAndAnswers_data()
    {
        // The enums travel through the table as int, so it need not know their types; the test
        // casts them back before use.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("click");
        QTest::addColumn<int>("answer");
        QTest::newRow("question answered yes") << int(Prompts::Buttons::YesNo) << int(Prompts::Icon::Information)
                                               << int(QMessageBox::Yes) << int(Prompts::Answer::Yes);
        QTest::newRow("question answered no") << int(Prompts::Buttons::YesNo) << int(Prompts::Icon::None)
                                              << int(QMessageBox::No) << int(Prompts::Answer::No);
        QTest::newRow("warning") << int(Prompts::Buttons::Ok) << int(Prompts::Icon::Warning) << int(QMessageBox::Ok)
                                 << int(Prompts::Answer::Ok);
    }
    void messageBoxShowsTextTitleIconAndAnswers()
    {
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(int, click);
        QFETCH(int, answer);
        QString seenText, seenTitle;
        int seenIcon = -1;
        QTimer poll;
        QElapsedTimer deadline;
        deadline.start();
        // show runs an event loop of its own while the box is open, so this timer still fires and
        // can press the button from within.
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                // When no box has appeared after five seconds, the running event loops are told to
                // end, so that the test does not wait for ever.
                if (deadline.elapsed() > 5000)
                    QApplication::exit(1);
                return;
            }
            // Everything is copied out before the click, since the box belongs to show and may be
            // gone once it is closed.
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            // QMessageBox returns null for a standard button the box does not have, so a row's
            // click must fit its buttons column.
            box->button(QMessageBox::StandardButton(click))->click();
        });
        poll.start(20);
        MessageBoxPrompts prompts;
        const auto result = prompts.show(nullptr, "Are you sure?", "Erase Home Locators", Prompts::Icon(icon),
                                         Prompts::Buttons(buttons));
        poll.stop();
        QCOMPARE(int(result), answer);
        QCOMPARE(seenText, QString("Are you sure?"));
        QCOMPARE(seenTitle, QString("Erase Home Locators"));
        const int expectedIcon = icon == int(Prompts::Icon::Warning)       ? QMessageBox::Warning
                                 : icon == int(Prompts::Icon::Information) ? QMessageBox::Information
                                                                           : QMessageBox::NoIcon;
        QCOMPARE(seenIcon, expectedIcon);
    }

    void recordingPromptsAnswersFromItsQueue()
    {
        RecordingPrompts prompts;
        prompts.answers = {Prompts::Answer::No};
        QCOMPARE(prompts.show(nullptr, "q1", "t", Prompts::Icon::Information, Prompts::Buttons::YesNo),
                 Prompts::Answer::No);
        // The queue held a single answer, No, and is now used up; a question beyond it is answered
        // Yes.
        QCOMPARE(prompts.show(nullptr, "q2", "t", Prompts::Icon::Information, Prompts::Buttons::YesNo),
                 Prompts::Answer::Yes);
        // Both questions are recorded, including the one that found the queue empty.
        QCOMPARE(prompts.shown.size(), 2);
        QCOMPARE(prompts.shown.at(0).text, QString("q1"));
    }

    void startsProgramsWithArgumentsKeptApart()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("out.txt");
        DesktopShell shell;
        // A file name full of shell syntax must arrive as one argument, untouched.
        const QString tricky = "a b; touch " + dir.filePath("pwned") + " \"$(id)\"";
        // The word after the script becomes $0, so tricky is $1 and the output path is $2. printf
        // adds no line end, which lets the file be compared exactly. A return value of 0 means
        // started.
        QCOMPARE(shell.startDetached("/bin/sh", {"-c", "printf %s \"$1\" > \"$2\"", "sh", tricky, out}), 0);
        // The program runs on its own, so its result is polled for. The size is checked too
        // because the shell creates the file before printf fills it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out) && QFile(out).size() > 0, 5000);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), tricky);
        // This file would exist if any part of the argument had been run as a command.
        QVERIFY(!QFile::exists(dir.filePath("pwned")));
    }

    void missingProgramIsError53()
    {
        DesktopShell shell;
        QString why;
        // A bare name, an absolute path and an empty name must all give 53. The reason is checked
        // only after the first call, as the later ones reuse the same string.
        QCOMPARE(shell.startDetached("no-such-editor-kestrava", {"x"}, &why), 53);
        QVERIFY(!why.isEmpty());
        QCOMPARE(shell.startDetached("/no/such/path/editor", {}, &why), 53);
        QCOMPARE(shell.startDetached("", {}, &why), 53);
    }

    void iniStoreKeepsApplicationsApart()
    {
        QTemporaryDir dir;
        IniSettingsStore store(dir.path());
        QVERIFY(store.write("Oskel", "Halvik", "Startup", "1"));
        // A backslash in the first argument leads into a subfolder: Oskel\Halvik is stored in
        // Oskel/Halvik.ini, apart from Oskel.ini, and the second argument names the section.
        QVERIFY(store.write("Oskel\\Halvik", "Varnhold", "Left", "2310"));
        QVERIFY(QFile::exists(dir.filePath("Oskel.ini")));
        QVERIFY(QFile::exists(dir.filePath("Oskel/Halvik.ini")));
        IniSettingsStore again(dir.path());
        QCOMPARE(again.read("Oskel", "Halvik", "Startup").value_or("?"), QString("1"));
        QCOMPARE(again.read("Oskel\\Halvik", "Varnhold", "Left").value_or("?"), QString("2310"));
        // A missing value is empty text.
        QCOMPARE(again.read("Oskel\\Halvik", "Quorvel", "Left"), std::optional<QString>(QString()));
        // Varnhold has a Left of 2310, but in Oskel/Halvik.ini. Asking Oskel for it must not find
        // the value of the other file.
        QCOMPARE(again.read("Oskel", "Varnhold", "Left"), std::optional<QString>(QString()));
    }

    void iniStoreThatCannotBeReadReadsNothing()
    {
        QTemporaryDir dir;
        // Where the store's file should be there is something that cannot be read as a file.
        QVERIFY(QDir(dir.path()).mkpath("Oskel.ini"));
        IniSettingsStore store(dir.path());
        // No value at all, unlike the empty text for an entry missing from a readable store, so a
        // caller can tell the two apart.
        QCOMPARE(store.read("Oskel", "Halvik", "Startup"), std::optional<QString>());
    }

    // A damaged store file is kept beside it (numbered, a handful at most) before the store
    // rewrites it; a sound one is rewritten without a copy.
    void iniStoreKeepsADamagedFileBeforeRewritingIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("damaged");
        const QByteArray sound("[Halvik]\r\nStartup=1\r\n");
        // Begins with the byte-order mark of little-endian UTF-16; the loop then follows each
        // character with a zero byte, so '[' becomes 5B 00.
        QByteArray utf16("\xFF\xFE");
        for (char c : sound)
            utf16 += QByteArray(1, c) + '\0';
        QTest::newRow("sound file") << sound << false;
        QTest::newRow("UTF-16 file") << utf16 << true;
        // The length is given because the text contains a zero byte, at which the array would
        // otherwise end. It is 21 bytes of text, four binary bytes and the literal's closing zero.
        QTest::newRow("binary bytes") << QByteArray("[Halvik]\r\nStartup=1\r\n\0\x01\x02\xFF", 26) << true;
        QTest::newRow("a section line that does not parse") << sound + "[Varnhold\r\nLeft=2\r\n" << true;
    }
    void iniStoreKeepsADamagedFileBeforeRewritingIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, damaged);
        QTemporaryDir dir;
        const QString path = dir.filePath("Oskel.ini");
        // Seven rounds go past the limit on copies: a damaged file leaves 1, 2, 3, 4, 5, 5 and 5
        // of them.
        for (int start = 1; start <= 7; ++start) {
            {
                // The store's write has made the file sound again, so each round puts the row's
                // bytes back. The inner block closes the file before the store opens it.
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(bytes);
            }
            IniSettingsStore store(dir.path());
            {
                // The batch ends with this block, so the checks below see the store after it.
                // Reading before writing shows that the copy is still made when the damaged file
                // has already been read.
                const SettingsBatch batch(store);
                store.read("Oskel", "Halvik", "Startup");
                QVERIFY(store.write("Oskel", "Halvik", "Startup", "0"));
            }
            QCOMPARE(store.read("Oskel", "Halvik", "Startup").value_or("?"), QString("0"));
            const QStringList copies = QDir(dir.path()).entryList({"Oskel.ini.damaged*"}, QDir::Files);
            QCOMPARE(copies.size(), damaged ? std::min(start, 5) : 0);
            if (damaged) {
                // Each round writes the same bytes, so the comparison holds whichever round made
                // this copy.
                QFile copy(dir.filePath("Oskel.ini.damaged"));
                QVERIFY(copy.open(QIODevice::ReadOnly));
                QCOMPARE(copy.readAll(), bytes);
            }
        }
    }
};

// Message boxes are widgets and need a full QApplication.
QTEST_MAIN(TestServices)
#include "tst_services.moc"
