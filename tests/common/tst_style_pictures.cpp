// The buttons' standard pictures: what a screen at 100 % shows is the style's own picture, and a
// screen at 200 % gets a picture with as many pixels as it shows (an icon never gives a picture larger
// than it has, so a smaller one would be scaled up when painted).
#include "common/style_pictures.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <algorithm>

class TestStylePictures : public QObject {
    Q_OBJECT
private slots:
    void sharpAtEveryRatio_data();
    void sharpAtEveryRatio();
};

void TestStylePictures::sharpAtEveryRatio_data()
{
    QTest::addColumn<int>("picture");
    // Every standard picture the prefix finder's and the locator map's buttons show.
    for (const auto& [name, picture] : std::initializer_list<std::pair<const char*, QStyle::StandardPixmap>>{
             {"open folder", QStyle::SP_DirOpenIcon},
             {"network drive", QStyle::SP_DriveNetIcon},
             {"file dialog start", QStyle::SP_FileDialogStart},
             {"contents view", QStyle::SP_FileDialogContentsView},
             {"detailed view", QStyle::SP_FileDialogDetailedView},
             {"new folder", QStyle::SP_FileDialogNewFolder},
             {"save", QStyle::SP_DialogSaveButton},
             {"apply", QStyle::SP_DialogApplyButton},
             {"help", QStyle::SP_DialogHelpButton},
             {"reload", QStyle::SP_BrowserReload},
             {"arrow right", QStyle::SP_ArrowRight},
             {"file", QStyle::SP_FileIcon},
             {"information", QStyle::SP_MessageBoxInformation},
         })
        QTest::newRow(name) << int(picture);
}

void TestStylePictures::sharpAtEveryRatio()
{
    QFETCH(int, picture);
    const auto standard = QStyle::StandardPixmap(picture);
    const QStyle* style = QApplication::style();
    const QIcon icon = stylepictures::sharp(style, standard);
    const QSize size(16, 16);

    // At 100 % the style's own picture, pixel for pixel.
    QCOMPARE(icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
             style->standardIcon(standard).pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32));

    const QPixmap shown = icon.pixmap(size, 2.0);
    QVERIFY2(std::max(shown.width(), shown.height()) >= 2 * size.width(),
             qPrintable(QStringLiteral("%1 x %2 pixels at 2x").arg(shown.width()).arg(shown.height())));
}

QTEST_MAIN(TestStylePictures)
#include "tst_style_pictures.moc"
