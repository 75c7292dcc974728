// The method table and the start-up argument: which method each number and switch digit names.
#include "prefix/search_methods.h"

#include <QtTest>

using quorvel::Method;

// Checks the lookups that turn a settings number or a switch digit into a Method, the order in
// which escalation tries the methods, and the splitting of a start-up argument into key, switch
// text, method and hidden flag. The two numberings differ, so each method is looked up by both,
// and values outside either range must give an empty optional. The argument rows cover the cut at
// the slash, the three-character limit and the fallback to Compare.
Q_DECLARE_METATYPE(std::optional<Method>)

class TestSearchMethods : public QObject {
    Q_OBJECT
private slots:
    void numbersNameOneMethodEach_data()
    {
        // The two numberings agree for 1 to 3 only: 4 means Compare in the settings but Call as a
        // switch digit, and Compare has the digit 0. Swapping the lookups would therefore go
        // unnoticed in three of the five rows.
        QTest::addColumn<int>("settingsNumber");
        QTest::addColumn<int>("switchDigit");
        QTest::addColumn<Method>("method");
        QTest::addColumn<QString>("option");
        QTest::newRow("Exact") << 1 << 1 << Method::Exact << "Option3";
        QTest::newRow("Partial") << 2 << 2 << Method::Partial << "Option4";
        QTest::newRow("Any") << 3 << 3 << Method::Any << "Option5";
        QTest::newRow("Compare") << 4 << 0 << Method::Compare << "Option6";
        QTest::newRow("Call") << 5 << 4 << Method::Call << "Option8";
    }
    void numbersNameOneMethodEach()
    {
        QFETCH(int, settingsNumber);
        QFETCH(int, switchDigit);
        QFETCH(Method, method);
        QFETCH(QString, option);
        // QCOMPARE wants the same type on both sides, so the plain method is wrapped in an
        // optional.
        QCOMPARE(quorvel::methodBySettingsNumber(settingsNumber), std::optional<Method>(method));
        QCOMPARE(quorvel::methodBySwitchDigit(switchDigit), std::optional<Method>(method));
        QCOMPARE(QString::fromLatin1(quorvel::methodInfo(method).option), option);
    }

    void unknownNumbersNameNone()
    {
        // The lists differ because the ranges do: 0 is no settings number but a valid digit, and 5
        // is Call in the settings but no digit.
        for (int number : {0, 6, -1})
            QVERIFY(!quorvel::methodBySettingsNumber(number));
        for (int digit : {5, 9, -1})
            QVERIFY(!quorvel::methodBySwitchDigit(digit));
    }

    void escalationTriesEveryMethodOnce()
    {
        // Only the two ends are fixed here; the order of the methods between them is left open.
        QCOMPARE(quorvel::EscalationOrder.front(), Method::Exact);
        QCOMPARE(quorvel::EscalationOrder.back(), Method::Any);
        for (const quorvel::MethodInfo& info : quorvel::Methods)
            QCOMPARE(std::count(quorvel::EscalationOrder.begin(), quorvel::EscalationOrder.end(), info.method), 1);
    }

    void startupArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("switchText");
        QTest::addColumn<std::optional<Method>>("method");
        QTest::addColumn<bool>("hidden");
        // A typed empty optional, because the cell must have exactly the type of its column.
        const std::optional<Method> none;
        // Without a slash the whole argument is the key and the switch text stays empty.
        QTest::newRow("key alone: Compare") << "DL"
                                            << "DL"
                                            << "" << std::optional(Method::Compare) << false;
        QTest::newRow("Exact") << "DL/X1"
                               << "DL"
                               << "/X1" << std::optional(Method::Exact) << false;
        QTest::newRow("Partial") << "DL/X2"
                                 << "DL"
                                 << "/X2" << std::optional(Method::Partial) << false;
        QTest::newRow("Any") << "DL/X3"
                             << "DL"
                             << "/X3" << std::optional(Method::Any) << false;
        QTest::newRow("Call") << "DL/X4"
                              << "DL"
                              << "/X4" << std::optional(Method::Call) << false;
        QTest::newRow("digit 0: Compare") << "DL/X0"
                                          << "DL"
                                          << "/X0" << std::optional(Method::Compare) << false;
        // A digit that names no method gives none, whereas a missing digit, as in the next row,
        // gives Compare.
        QTest::newRow("digit 7: none") << "DL/X7"
                                       << "DL"
                                       << "/X7" << none << false;
        QTest::newRow("no digit: Compare") << "DL/X"
                                           << "DL"
                                           << "/X" << std::optional(Method::Compare) << false;
        // The switch text comes back in capitals, but the key keeps the case it was typed in.
        QTest::newRow("hidden, lower case") << "dl/h1"
                                            << "dl"
                                            << "/H1" << std::optional(Method::Exact) << true;
        QTest::newRow("hidden, empty key") << "/H"
                                           << ""
                                           << "/H" << std::optional(Method::Compare) << true;
        // The switch ends after the slash, the letter and one digit, so the 2 is dropped and does
        // not make the number 12.
        QTest::newRow("only three switch characters") << "DL/H12"
                                                      << "DL"
                                                      << "/H1" << std::optional(Method::Exact) << true;
        // The key ends at the first slash and the switch is cut to /X1, so the later H cannot set
        // hidden.
        QTest::newRow("first slash counts") << "DL/X1/H2"
                                            << "DL"
                                            << "/X1" << std::optional(Method::Exact) << false;
        // The X stays in the switch text but counts as no digit, which gives Compare again; hidden
        // depends on the H alone.
        QTest::newRow("letter in place of digit") << "DL/HX"
                                                  << "DL"
                                                  << "/HX" << std::optional(Method::Compare) << true;
    }
    void startupArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, key);
        QFETCH(QString, switchText);
        QFETCH(std::optional<Method>, method);
        QFETCH(bool, hidden);
        // Parsing takes just the text, so the rows need neither settings nor a database.
        const quorvel::StartupQuery query = quorvel::parseStartupArgument(argument);
        QCOMPARE(query.key, key);
        QCOMPARE(query.switchText, switchText);
        QCOMPARE(query.method, method);
        QCOMPARE(query.hidden, hidden);
    }
};

QTEST_GUILESS_MAIN(TestSearchMethods)
#include "tst_search_methods.moc"
