// The external editor as data: the Windows family, the default editor, and the program and
// arguments that open the database.
#include "prefix/external_editor.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;

// Most of these tests are table-driven: a slot ending in _data fills rows, and Qt Test runs the
// slot of the same name once per row, reading the columns by name with QFETCH. The tests follow an
// editor from the Windows version to its family, from the family to a default editor, and from an
// editor string to an EditorCommand. Results are checked as returned values, so no row needs an
// editor to be installed.
class TestExternalEditor : public QObject {
    Q_OBJECT
private slots:
    void family_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("family");
        QTest::newRow("Windows 95 (4.0)") << 4 << 0 << 2;
        QTest::newRow("Windows 98 (4.10)") << 4 << 10 << 2;
        // The major number alone does not decide the family: 4.10 gives 2 while 4.90 gives 1.
        QTest::newRow("Windows Me (4.90)") << 4 << 90 << 1;
        QTest::newRow("Windows 2000 (5.0)") << 5 << 0 << 1;
        QTest::newRow("Windows XP (5.1)") << 5 << 1 << 1;
        QTest::newRow("unnamed 6.1") << 6 << 1 << 1;
        QTest::newRow("unnamed 10.0: first three characters 10.") << 10 << 0 << 1;
        // The result is 1 and not 0, because 0 stands for a family still unknown in the rows of
        // defaultEditor_data().
        QTest::newRow("unreadable version counts as 0.0") << 0 << 0 << 1;
    }
    void family()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, family);
        QCOMPARE(windowsFamilyOf(major, minor), family);
    }

    void thisSystemIsFamilyOne() { QCOMPARE(detectWindowsFamily(), 1); }

    void defaultEditor_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("editor");
#if defined(Q_OS_WIN)
        // One of these three rows is compiled, by platform; the rows for families 2 and 0 stand
        // outside the condition and must hold everywhere.
        QTest::newRow("family 1") << 1 << QStringLiteral("notepad.exe");
#elif defined(Q_OS_MACOS)
        QTest::newRow("family 1") << 1 << QStringLiteral("open -t");
#else
        QTest::newRow("family 1: the desktop's opener") << 1 << QStringLiteral("xdg-open");
#endif
        QTest::newRow("family 2") << 2 << QStringLiteral("write.exe");
        QTest::newRow("family still unknown") << 0 << QStringLiteral("write");
    }
    void defaultEditor()
    {
        QFETCH(int, family);
        QFETCH(QString, editor);
        // The namespace is needed here: inside the class the plain name finds this test slot,
        // which takes no argument, before the function under test.
        QCOMPARE(quorvel::defaultEditor(std::int16_t(family)), editor);
    }

    void command_data()
    {
        QTest::addColumn<QString>("editorPath");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("command"); // program, then its arguments
        QTest::addColumn<bool>("reminder");
        // Blanks, quotes, backticks and a command substitution in one path: it has to come out as
        // a single, unchanged argument.
        const QString db = QStringLiteral("/home/op/Ham Radio/$(rm -rf ~); `x` 'a'/country.txt");
        QTest::newRow("default opener") << QStringLiteral("xdg-open") << db << QStringList{"xdg-open", db} << false;
        QTest::newRow("program with options")
            << QStringLiteral("kate --new") << db << QStringList{"kate", "--new", db} << false;
        // Quotes hold the blanks together and are then dropped, so the program is /opt/My
        // Editor/edit and -n comes before the database.
        QTest::newRow("quoted program with blanks") << QStringLiteral("\"/opt/My Editor/edit\" -n") << db
                                                    << QStringList{"/opt/My Editor/edit", "-n", db} << false;
        QTest::newRow("write.exe gets the reminder")
            << QStringLiteral("write.exe") << db << QStringList{"write.exe", db} << true;
        // The name is compared with regard to case, so the reminder stays false here.
        QTest::newRow("WRITE.EXE in capitals gets none")
            << QStringLiteral("WRITE.EXE") << db << QStringList{"WRITE.EXE", db} << false;
        QTest::newRow("shell characters stay plain words")
            << QStringLiteral("ed;rm") << QStringLiteral("/tmp/country.txt") << QStringList{"ed;rm", "/tmp/country.txt"}
            << false;
        QTest::newRow("empty editor: no program")
            << QString() << QStringLiteral("/tmp/country.txt") << QStringList{"", "/tmp/country.txt"} << false;
    }
    void command()
    {
        QFETCH(QString, editorPath);
        QFETCH(QString, database);
        QFETCH(QStringList, command);
        QFETCH(bool, reminder);
        const EditorCommand made = editorCommandFor(editorPath, database);
        // With the program put in front, one comparison covers the program and the number and
        // order of its arguments.
        QCOMPARE(QStringList{made.program} + made.arguments, command);
        QCOMPARE(made.reminder, reminder);
    }

    // An editor path that names an existing file is that program whole, blanks included.
    void existingFileWithBlanksIsTheProgram()
    {
        QTemporaryDir dir;
        // Without the file on disk this string would be split at its blanks, as "kate --new" is
        // above, so the file must exist before the call.
        const QString program = dir.filePath(QStringLiteral("My Editor --new"));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const EditorCommand made = editorCommandFor(program, QStringLiteral("/db/country.txt"));
        QCOMPARE(made.program, program);
        QCOMPARE(made.arguments, QStringList{QStringLiteral("/db/country.txt")});
    }

    void notFoundText()
    {
        // The path appears in capitals, and a lone carriage return separates the two sentences.
        QCOMPARE(editorNotFoundText(QStringLiteral("/opt/Ed/edit")),
                 QStringLiteral("Could not find editor/wordprocessor '/OPT/ED/EDIT'!\rEdit QUORVEL.INI and change the "
                                "default editor filename."));
    }
};

QTEST_GUILESS_MAIN(TestExternalEditor)
#include "tst_external_editor.moc"
