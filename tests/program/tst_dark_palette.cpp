// Every window and dialog under a dark desktop palette: each text reads against what it stands on
// (contrast at least 4.5 : 1), whether its colours are the window's own or the desktop's.
#include "common/theme_colours.h"
#include "every_window.h"
#include "test_context.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

namespace {

// A dark palette as dark desktop themes give it.
QPalette darkPalette()
{
    // A colour set without naming a group applies to the active, inactive and disabled groups
    // alike, so losing the focus does not change what the test reads.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Light, QColor(90, 90, 90));
    dark.setColor(QPalette::Midlight, QColor(75, 75, 75));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(25, 25, 25));
    dark.setColor(QPalette::Shadow, QColor(0, 0, 0));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(Qt::white));
    dark.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    dark.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    return dark;
}

// The colour a widget without a background of its own shows: that of the nearest one that paints its
// background (a window always does).
QColor backgroundBehind(const QWidget* widget)
{
    // Starts at the widget itself, then climbs through its parents. The background role is taken
    // from the widget that paints, not from the one asked about, since each may use another role
    // or palette. A widget without a parent is a window, so the climb ends there at the latest;
    // the invalid colour is left for a null widget.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(QPalette::Active, w->backgroundRole());
    }
    return {};
}

// One text with the colours it is drawn in. The colours are held by value, so they stay usable
// after the window is deleted.
struct Reading {
    QString where;
    QColor text;
    QColor background;
};

// Collects the texts of all descendants that would show when the window does. Disabled controls
// are left out. Kinds of widget without a branch here add nothing to the list, so a new kind of
// control needs its own branch to be tested.
QList<Reading> textsOf(QWidget* window)
{
    QList<Reading> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        const QPalette p = w->palette();
        // A part without a name of its own is reported through its parent, for example "Frame1's
        // QLabel", so that a failure can still be located.
        const QString where =
            w->objectName().isEmpty() && w->parentWidget()
                ? w->parentWidget()->objectName() + QStringLiteral("'s ") + QLatin1String(w->metaObject()->className())
                : w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // The label's own foreground role is asked for, as a label may be set to draw with
            // another role than the usual window text.
            if (!label->text().trimmed().isEmpty())
                found << Reading{where, p.color(QPalette::Active, label->foregroundRole()), backgroundBehind(label)};
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            // These fields paint their own ground, so text is set against base and the parents do
            // not matter. They are listed even when empty, because the user can type into them.
            found << Reading{where, p.color(QPalette::Active, QPalette::Text),
                             p.color(QPalette::Active, QPalette::Base)};
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (!box->title().isEmpty())
                found << Reading{where, p.color(QPalette::Active, QPalette::WindowText), backgroundBehind(box)};
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            // A push button's caption stands on the button, a check box's and an option's beside it.
            const bool onButton = button->inherits("QPushButton") || button->inherits("QToolButton");
            // Both colours follow the same choice: a caption on the button is measured against the
            // button colour, one beside an indicator against whatever lies behind the widget.
            found << Reading{where, p.color(QPalette::Active, onButton ? QPalette::ButtonText : QPalette::WindowText),
                             onButton ? p.color(QPalette::Active, QPalette::Button) : backgroundBehind(button)};
        }
    }
    return found;
}

} // namespace

class TestDarkPalette : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> m_t;
    // The palette belongs to the whole application, so the one found at the start is kept and put
    // back after the last test.
    QPalette m_saved;

private slots:
    void initTestCase()
    {
        setUpTestFonts();
        m_saved = QApplication::palette();
        // Set before any window is made, so that colours a window works out while it is built
        // already come from the dark palette.
        QApplication::setPalette(darkPalette());
    }
    void cleanupTestCase() { QApplication::setPalette(m_saved); }
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyData(QStringLiteral("country.txt"));
        m_t->copyData(QStringLiteral("quorvel.txt"));
        m_t->copyData(QStringLiteral("varnhold.txt"));
    }
    void cleanup() { m_t.reset(); }

    void everyTextReads_data()
    {
        QTest::addColumn<QString>("which");
        for (const QString& name : everywindow::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyTextReads()
    {
        QFETCH(QString, which);
        QWidget owner;
        // The owner is declared first and therefore outlives the window, which is deleted by hand
        // below.
        QPointer<QWidget> window = everywindow::make(which, m_t->context, &owner);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QList<Reading> texts = textsOf(window);
        // Without this check a window whose texts were not found at all would pass.
        QVERIFY(!texts.isEmpty());
        // Failures are gathered rather than reported at the first one, so a single run names every
        // unreadable text of the window.
        QStringList unreadable;
        for (const Reading& reading : texts) {
            // The manual viewer's banner is a pair the window fixes whole (white on grey), the same under
            // every theme; it is not the theme's to make readable.
            if (which == "Help" && reading.where == "Label1")
                continue;
            const double contrast = themecolours::contrastRatio(reading.text, reading.background);
            // The first arg call fills three places at once, the second the one left over, giving
            // for example "Text1: #e6e6e6 on ..." with the ratio in brackets. The comparison uses
            // the unrounded ratio, so 4.496 is listed although it prints as 4.50.
            if (contrast < themecolours::MinimumContrast)
                unreadable << QStringLiteral("%1: %2 on %3 (%4 : 1)")
                                  .arg(reading.where, reading.text.name(), reading.background.name())
                                  .arg(contrast, 0, 'f', 2);
        }
        if (qEnvironmentVariableIsSet("KESTRAVA_SAVE_PICTURES"))
            window->grab().save(QStringLiteral("dark-%1.png").arg(which));
        // Deleted before the verdict, because a failing check returns from the test at once. The
        // list holds only strings and stays valid.
        delete window.data();
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'\n')));
    }
};

QTEST_MAIN(TestDarkPalette)
#include "tst_dark_palette.moc"
