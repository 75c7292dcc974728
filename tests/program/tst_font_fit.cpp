// Every window and dialog at the interface fonts desktops use, from 8 to 14 points: each caption,
// label, button, check box, option and frame title shows its whole text inside its control (the
// style's margins included), no control is cut by what it stands in or by the window, and the
// window fits the available area of the screen the test runs on (a laptop's 1366 x 768 here, or a
// small 640 x 480 one where the windows must scroll to keep every control reachable).
#include "common/twips.h"
#include "every_window.h"
#include "map/map_surface.h"
#include "test_context.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

namespace {

// From the smallest interface font in use to the largest, the default (9 points) among them.
const QList<int> PointSizes{8, 9, 10, 11, 12, 14};

QString nameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    return (w->parentWidget() ? w->parentWidget()->objectName() : QString()) + QStringLiteral("'s ") +
           QLatin1String(w->metaObject()->className());
}

// A caption as it is drawn: a single & marks the mnemonic and takes no room, && is one &.
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(u'&');
    text.replace(QChar(0xE000), u'&');
    return text;
}

// The scroll area (of the window's own making) that a widget stands in, if any.
QScrollArea* scrollAreaOf(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            area && area->widget() == p)
            return area;
    }
    return nullptr;
}

// Whether the widget is one whose parts are the toolkit's own (a combo box's text box, a text
// box's scroll bars, a scroll area's viewport): those are placed by their owner.
bool isPartOfAControl(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QStatusBar*>(p))
            return true;
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p)) {
            const auto* scroll = qobject_cast<const QScrollArea*>(area);
            if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(w))
                return true;
        }
    }
    return false;
}

class FitCheck {
public:
    explicit FitCheck(QWidget* window) : m_window(window) {}

    QStringList misfits()
    {
        for (QWidget* w : m_window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(m_window) || w->isWindow() || isPartOfAControl(w, m_window))
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                checkLabel(label);
            else if (auto* button = qobject_cast<QPushButton*>(w))
                checkPushButton(button);
            else if (auto* check = qobject_cast<QCheckBox*>(w))
                checkIndicatorButton(check, QStyle::SE_CheckBoxContents, QStyle::CT_CheckBox);
            else if (auto* option = qobject_cast<QRadioButton*>(w))
                checkIndicatorButton(option, QStyle::SE_RadioButtonContents, QStyle::CT_RadioButton);
            else if (auto* frame = qobject_cast<QGroupBox*>(w))
                checkGroupBox(frame);
            checkReachable(w);
        }
        return m_misfits;
    }

private:
    void fail(const QWidget* w, const QString& what) { m_misfits << nameOf(w) + QStringLiteral(": ") + what; }
    void failTooSmall(const QWidget* w, const QString& text, QSize needs, QSize has)
    {
        fail(w, QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
                    .arg(text)
                    .arg(needs.width())
                    .arg(needs.height())
                    .arg(has.width())
                    .arg(has.height()));
    }

    void checkLabel(QLabel* label)
    {
        const QString text = label->text();
        if (text.trimmed().isEmpty() || label->textFormat() == Qt::RichText)
            return;
        const QFontMetrics metrics(label->font());
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        QSize needs;
        if (label->wordWrap())
            needs =
                metrics
                    .boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap | int(label->alignment()), text)
                    .size();
        else
            needs = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, text).size();
        if (needs.width() > room.width() || needs.height() > room.height())
            failTooSmall(label, text, needs, room.size());
    }

    void checkPushButton(QPushButton* button)
    {
        const QString text = shownText(button->text());
        if (text.isEmpty())
            return;
        const QFontMetrics metrics(button->font());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        if (button->autoDefault() || button->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        QStyle* style = button->style();
        // What the style draws around the caption: its frame and its margin (as its size hint counts them),
        // the picture before the caption and the gap after it.
        int width = metrics.horizontalAdvance(text);
        int height = metrics.height();
        if (!option.icon.isNull()) {
            width += option.iconSize.width() + 4;
            height = std::max(height, option.iconSize.height());
        }
        const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        const int indicator = option.features & QStyleOptionButton::AutoDefaultButton
                                  ? 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, button)
                                  : 0;
        const QSize needs(width + frame + margin + indicator, height + frame + indicator);
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        if (needs.width() > button->width() || needs.height() > button->height() ||
            metrics.horizontalAdvance(text) > contents.width() || metrics.height() > contents.height())
            failTooSmall(button, text, needs, button->size());
    }

    void checkIndicatorButton(QAbstractButton* button, QStyle::SubElement contentsElement,
                              QStyle::ContentsType contentsType)
    {
        const QString text = shownText(button->text());
        if (text.isEmpty())
            return;
        const QFontMetrics metrics(button->font());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle* style = button->style();
        const QSize textSize(metrics.horizontalAdvance(text), metrics.height());
        // Across, the style's own measure: the indicator, the gap to the caption and the caption's
        // margins; down, the caption's height in the room the style gives it.
        const QSize needs = style->sizeFromContents(contentsType, &option, textSize, button);
        const QRect contents = style->subElementRect(contentsElement, &option, button);
        if (needs.width() > button->width() || textSize.width() > contents.width() ||
            textSize.height() > contents.height())
            failTooSmall(button, text, QSize(needs.width(), textSize.height()),
                         QSize(button->width(), contents.height()));
    }

    void checkGroupBox(QGroupBox* frame)
    {
        if (frame->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.features = frame->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect title =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        const QFontMetrics metrics(frame->font());
        const QString text = shownText(frame->title());
        if (!frame->rect().contains(title) || title.width() < metrics.horizontalAdvance(text) ||
            title.height() < metrics.height())
            fail(frame, QStringLiteral("title \"%1\" needs %2 x %3 at %4, %5 in a frame %6 wide")
                            .arg(text)
                            .arg(metrics.horizontalAdvance(text))
                            .arg(metrics.height())
                            .arg(title.x())
                            .arg(title.y())
                            .arg(frame->width()));
    }

    // A control lies whole inside what it stands in, up to the window; in a scroll area it can be
    // scrolled into view whole (unless it is larger than the view: then it scrolls itself).
    void checkReachable(QWidget* w)
    {
        if (qobject_cast<QLabel*>(w) && qobject_cast<QLabel*>(w)->text().isEmpty() &&
            qobject_cast<QLabel*>(w)->pixmap().isNull())
            return;
        // What a scroll area shows is reached by scrolling it.
        if (auto* area = qobject_cast<QScrollArea*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            area && area->widget() == w)
            return;
        QScrollArea* area = scrollAreaOf(w, m_window);
        const QWidget* top = area ? area->widget() : m_window;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            const QRect place(w->mapTo(p, QPoint(0, 0)), w->size());
            if (!p->rect().contains(place)) {
                fail(w, QStringLiteral("cut by %1: %2,%3 %4 x %5 in %6 x %7")
                            .arg(nameOf(p))
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height())
                            .arg(p->width())
                            .arg(p->height()));
                return;
            }
            if (p == top)
                break;
        }
        if (!area)
            return;
        QWidget* view = area->viewport();
        if (w->width() > view->width() || w->height() > view->height())
            return;
        area->ensureWidgetVisible(w, 0, 0);
        const QRect shown(w->mapTo(view, QPoint(0, 0)), w->size());
        if (!view->rect().contains(shown))
            fail(w, QStringLiteral("cannot be scrolled into view"));
        const QRect inWindow(view->mapTo(m_window, QPoint(0, 0)), view->size());
        if (!scrollAreaOf(area, m_window) && !m_window->rect().contains(inWindow))
            fail(area, QStringLiteral("the scroll area is cut by the window"));
    }

    QWidget* m_window;
    QStringList m_misfits;
};

} // namespace

class TestFontFit : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> m_t;
    QFont m_saved;
    QString m_pictures; // where KESTRAVA_SAVE_PICTURES puts the windows' pictures: the folder the test starts in

private slots:
    void initTestCase()
    {
        setUpTestFonts();
        m_saved = QApplication::font();
        m_pictures = QDir::currentPath();
    }
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyData(QStringLiteral("country.txt"));
        m_t->copyData(QStringLiteral("quorvel.txt"));
        m_t->copyData(QStringLiteral("varnhold.txt"));
    }
    void cleanup()
    {
        m_t.reset();
        QApplication::setFont(m_saved);
    }

    // The default interface font keeps the forms' own sizes; a larger one grows them as its letters grow.
    void factorFollowsTheFont()
    {
        QCOMPARE(layoutScaleFor(m_saved), 1.0);
        QCOMPARE(px(12050), 803);
        double before = 1.0;
        for (const int points : PointSizes) {
            QFont font = m_saved;
            font.setPointSize(points);
            const double scale = layoutScaleFor(font);
            QVERIFY2(scale >= before, qPrintable(QStringLiteral("%1 points: %2").arg(points).arg(scale)));
            if (points > m_saved.pointSize())
                QVERIFY2(scale > 1.0, qPrintable(QStringLiteral("%1 points: %2").arg(points).arg(scale)));
            before = scale;
        }
        QFont large = m_saved;
        large.setPointSize(14);
        QApplication::setFont(large);
        QCOMPARE(layoutScale(), layoutScaleFor(large));
        QVERIFY(qAbs(px(1500) - 100 * layoutScale()) <= 1);
    }

    void everyTextFits_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("points");
        for (const QString& name : everywindow::names())
            for (const int points : PointSizes)
                QTest::addRow("%s at %d pt", qPrintable(name), points) << name << points;
    }
    void everyTextFits()
    {
        QFETCH(QString, which);
        QFETCH(int, points);
        QFont font = m_saved;
        font.setPointSize(points);
        QApplication::setFont(font);

        QWidget owner;
        QPointer<QWidget> window = everywindow::make(which, m_t->context, &owner);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The map window with the longest results it shows.
        if (auto* map = qobject_cast<MapWindow*>(window.data()))
            map->calculateFor(QStringLiteral("JO20AW"), QStringLiteral("RF80LL"));
        // The prefix finder with a long entity line: what fits of it is shown, the whole line is in its
        // tip and read to a screen reader.
        if (auto* finder = qobject_cast<PrefixFinderWindow*>(window.data())) {
            m_t->copyData(QStringLiteral("cty.dat"));
            m_t->write(QStringLiteral("Varnhold.ini"), ";VARNHOLD, locator map settings of Kestrava version 1.0.2\r\n"
                                                       "[Default home]\r\nJO20\r\n[Default Target]\r\n\r\n");
            finder->controls().prefixBox->setText(QStringLiteral("KH6ABC/4"));
            finder->findFromUser();
            const QLabel* line = finder->controls().entityLine;
            const QString whole = QStringLiteral("KH6ABC/4: Midway Island (KH4) (ambiguous) \u00b7 OC \u00b7 CQ 31 "
                                                 "\u00b7 ITU 61 \u00b7 UTC-11 \u00b7 2\u00b0 (LP 182\u00b0) \u00b7 "
                                                 "11256 km from JO20");
            QCOMPARE(line->accessibleName(), whole);
            QVERIFY(line->toolTip().startsWith(whole + u'\n'));
            QVERIFY2(line->text().startsWith(QLatin1String("KH6ABC/4: Midway Island")), qPrintable(line->text()));
        }
        if (qEnvironmentVariableIsSet("KESTRAVA_SAVE_PICTURES"))
            window->grab().save(
                m_pictures +
                QStringLiteral("/fit-%1-%2-%3.png").arg(which).arg(points).arg(window->screen()->geometry().width()));

        const QStringList misfits = FitCheck(window).misfits();
        const QRect screen = window->screen()->availableGeometry();
        const QRect outer = window->frameGeometry();
        delete window.data();
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(u'\n')));
        QVERIFY2(outer.width() <= screen.width() && outer.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2 on a screen of %3 x %4")
                                .arg(outer.width())
                                .arg(outer.height())
                                .arg(screen.width())
                                .arg(screen.height())));
    }
};

QTEST_MAIN(TestFontFit)
#include "tst_font_fit.moc"
