// The desktop's activation token on its way from a second start to the running program: put in
// front of the handed command line by the start that hands over, taken off again by the running
// program before it reads the command line, which is then the one the user gave.
#include "program/activation_token.h"

#include <QTest>

class TestActivationToken : public QObject {
    Q_OBJECT

private slots:
    void travelsInFrontOfTheArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("token");
        QTest::newRow("a search") << QStringList{"DL"} << "gnome-shell/kestrava/1234-5-host_TIME42";
        QTest::newRow("no arguments") << QStringList{} << "token";
        QTest::newRow("no token") << QStringList{"/RUNLOC", "JO20"} << QString();
        // The user's own arguments stay as given, even one that reads like the token's element.
        QTest::newRow("token-like argument after") << QStringList{"DL", "--activation-token=typed"} << "given";
        QTest::newRow("token with spaces and '='") << QStringList{"DL"} << "a b=c";
    }

    void travelsInFrontOfTheArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, token);
        QStringList handed = activation::withToken(arguments, token);
        QCOMPARE(handed.size(), arguments.size() + (token.isEmpty() ? 0 : 1));
        QCOMPARE(activation::takeToken(handed), token);
        QCOMPARE(handed, arguments);
        // Taken once: what is left carries no token any more.
        QCOMPARE(activation::takeToken(handed), QString());
        QCOMPARE(handed, arguments);
    }
};

QTEST_GUILESS_MAIN(TestActivationToken)
#include "tst_activation_token.moc"
