/*
 * Checks the reading of numbers and of single fields from text. toInt32 and toInt16 take the
 * number at the start of the text, round it to a whole one and return nothing when it does not fit
 * their width; text without a number gives 0. inputField cuts the first field out of a
 * comma-separated line and removes blanks and quotes around it.
 */
#include "common/field_parse.h"

#include <QTest>

class TestFieldParse : public QObject {
    Q_OBJECT
private slots:
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // False means that toInt16 must return nothing, while toInt32 still gives the expected
        // number.
        QTest::addColumn<bool>("fits16");
        QTest::newRow("plain") << "2310" << 2310 << true;
        QTest::newRow("negative") << "-1" << -1 << true;
        QTest::newRow("letters give 0") << "abc" << 0 << true;
        QTest::newRow("empty gives 0") << "" << 0 << true;
        QTest::newRow("leading blanks skipped") << "   42" << 42 << true;
        QTest::newRow("ends at first non-digit") << "12abc" << 12 << true;
        QTest::newRow("ends at inner blank") << "1 2" << 1 << true;
        QTest::newRow("fraction rounds") << "1200.6" << 1201 << true;
        QTest::newRow("half to even down") << "2.5" << 2 << true;
        QTest::newRow("half to even up") << "3.5" << 4 << true;
        // -0.5 lies halfway between -1 and 0, and 0 is the even one.
        QTest::newRow("negative half") << "-0.5" << 0 << true;
        QTest::newRow("leading point") << ".7" << 1 << true;
        QTest::newRow("plus sign") << "+5" << 5 << true;
        QTest::newRow("exponent") << "1e3" << 1000 << true;
        // An e without digits after it is no exponent, so the number ends before it.
        QTest::newRow("e without digits") << "7e" << 7 << true;
        QTest::newRow("too large for 16 bits") << "40000" << 40000 << false;
        QTest::newRow("16-bit limit") << "32767" << 32767 << true;
        // The lowest 16-bit number is -32768, one above this.
        QTest::newRow("below 16-bit limit") << "-32769" << -32769 << false;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QFETCH(bool, fits16);
        const auto as32 = fields::toInt32(text);
        // QVERIFY leaves the test when there is no value, so the next line may dereference.
        QVERIFY(as32);
        QCOMPARE(*as32, expected);
        const auto as16 = fields::toInt16(text);
        QCOMPARE(bool(as16), fits16);
        if (fits16)
            QCOMPARE(int(*as16), expected);
    }

    void overflowOf32Bits()
    {
        // One more than the largest 32-bit number, which itself must still be accepted two lines
        // below.
        QVERIFY(!fields::toInt32("2147483648"));
        QVERIFY(!fields::toInt32("99999999999999999999"));
        QCOMPARE(*fields::toInt32("2147483647"), 2147483647);
        QVERIFY(!fields::toInt32("1e400")); // infinite
    }

    void inputFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "JO20"
                               << "JO20";
        QTest::newRow("ends at comma") << "JO20, AW"
                                       << "JO20";
        QTest::newRow("leading blanks dropped") << "   JO20"
                                                << "JO20";
        QTest::newRow("trailing blanks dropped") << "JO20   "
                                                 << "JO20";
        // Inside quotes a comma belongs to the field, and backslashes are kept as they are.
        QTest::newRow("quoted keeps comma") << "\"C:\\Tools, old\\ed.exe\""
                                            << "C:\\Tools, old\\ed.exe";
        QTest::newRow("quoted after blanks") << "  \"a b\" , c"
                                             << "a b";
        // Without a closing quote the field runs to the end of the line.
        QTest::newRow("unclosed quote") << "\"abc"
                                        << "abc";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only comma") << ",x"
                                    << "";
    }
    void inputFields()
    {
        QFETCH(QString, line);
        QFETCH(QString, field);
        QCOMPARE(fields::inputField(line), field);
    }
};

QTEST_GUILESS_MAIN(TestFieldParse)
#include "tst_field_parse.moc"
