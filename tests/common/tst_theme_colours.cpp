// Fixed colours under any theme: the WCAG contrast measure and the readable variant of a text colour.
#include "common/theme_colours.h"

#include <QTest>

using namespace themecolours;

// Tests contrastRatio first on pairs with known results, then uses it to judge what readableOn
// returns; a wrong ratio would thus spoil the second test too.
class TestThemeColours : public QObject {
    Q_OBJECT
private slots:
    void measuresContrastAsWcagDoes_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance: 1.05 / 0.05 = 21,
        // the largest there is.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("white on white") << QColor(Qt::white) << QColor(Qt::white) << 1.0;
        // The lighter colour goes on top whichever argument it is, so swapping them changes
        // nothing.
        QTest::newRow("either way round") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("navy on white") << QColor(0, 0, 128) << QColor(Qt::white) << 16.01;
        // Full blue has a luminance of 0.0722, so 1.05 / 0.1222 = 8.59.
        QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 8.59;
        QTest::newRow("grey 777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    }
    void measuresContrastAsWcagDoes()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected values are rounded to two decimals, hence the tolerance; a failure prints
        // the computed ratio.
        QVERIFY2(std::abs(contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrastRatio(a, b))));
    }

    void keepsAReadableColourAndLightensAnUnreadableOne_data()
    {
        QTest::addColumn<QColor>("wanted");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        QTest::newRow("navy on the light window") << QColor(0, 0, 128) << QColor(240, 240, 240) << true;
        QTest::newRow("blue on the light window") << QColor(0, 0, 255) << QColor(240, 240, 240) << true;
        // Navy reaches only about 1.3 against this grey, so another colour must come back.
        QTest::newRow("navy on a dark window") << QColor(0, 0, 128) << QColor(53, 53, 53) << false;
        QTest::newRow("blue on a dark window") << QColor(0, 0, 255) << QColor(42, 42, 46) << false;
        // The ratio is 1, and black has no hue, so the hue check below is skipped.
        QTest::newRow("black on black") << QColor(Qt::black) << QColor(Qt::black) << false;
        // Yellow on white has a ratio of about 1.07. Lightening could not help, so the direction
        // depends on the background.
        QTest::newRow("yellow on white turns darker") << QColor(255, 255, 0) << QColor(Qt::white) << false;
    }
    void keepsAReadableColourAndLightensAnUnreadableOne()
    {
        QFETCH(QColor, wanted);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        const QColor readable = readableOn(wanted, background);
        QVERIFY(contrastRatio(readable, background) >= MinimumContrast);
        // A readable colour must come back unchanged, and an unreadable one must not.
        QCOMPARE(readable == wanted, kept);
        // A variant keeps the hue of the wanted colour (where it has one).
        if (!kept && wanted.hslHue() >= 0 && readable != QColor(Qt::white) && readable != QColor(Qt::black))
            QVERIFY2(std::abs(readable.toHsl().hslHue() - wanted.toHsl().hslHue()) <= 2, qPrintable(readable.name()));
    }
};

QTEST_MAIN(TestThemeColours)
#include "tst_theme_colours.moc"
