// A screen reader reads every control of every window and dialog by a name of its own: not
// empty, not the caption of the frame around it, not the text the box holds, and not shared with
// another control of the same kind in the window. Walks the windows' accessibility trees as an
// assistive tool does (KESTRAVA_LIST_CONTROLS=1 lists what it finds).
#include "every_window.h"
#include "map/map_surface.h"
#include "program/program_setup.h"
#include "test_context.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// The kinds a user acts on; labels, frames and scroll bars of a box are not among them.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Graphic:
    case QAccessible::Canvas:
    case QAccessible::Border: // a framed picture box: the map
        return true;
    default: return false;
    }
}

QString withoutAccessKey(QString text) { return text.remove(u'&').trimmed(); }

struct Control {
    QString object; // objectName, for the failure message
    QAccessible::Role role;
    QString name;
    QString frame;   // caption of the nearest frame around it
    QString caption; // the control's own caption, for a button
    QString value;   // the text a box holds, which names nothing
};

void collect(QAccessibleInterface* node, const QString& frame, QList<Control>& controls)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        const QString name = withoutAccessKey(child->text(QAccessible::Name));
        if (isControl(child->role())) {
            QObject* object = child->object();
            const auto* button = qobject_cast<const QAbstractButton*>(object);
            const auto* edit = qobject_cast<const QLineEdit*>(object);
            QString objectName = object ? object->objectName() : QStringLiteral("?");
            // The text box of an editable combo box is read on its own too: by its role, never its text.
            if (objectName.isEmpty() && object && object->parent())
                objectName = object->parent()->objectName() + QStringLiteral("'s text box");
            controls << Control{objectName,
                                child->role(),
                                name,
                                frame,
                                button ? withoutAccessKey(button->text()) : QString(),
                                edit ? edit->text().trimmed() : QString()};
        }
        // A frame is announced by its own caption, also inside another frame.
        // (A frame without a caption only draws a line around its controls.)
        if (const auto* box = qobject_cast<const QGroupBox*>(child->object()); box && !box->title().isEmpty())
            controls << Control{box->objectName(), child->role(), name, frame, withoutAccessKey(box->title()),
                                QString()};
        collect(child, child->role() == QAccessible::Grouping ? name : frame, controls);
    }
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> m_t;
    QPointer<QWidget> m_window;

private slots:
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyData(QStringLiteral("country.txt"));
    }
    void cleanup()
    {
        delete m_window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_t.reset();
    }

    void everyControlHasANameOfItsOwn_data()
    {
        QTest::addColumn<QString>("which");
        for (const QString& name : everywindow::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyControlHasANameOfItsOwn()
    {
        QFETCH(QString, which);
        m_t->copyData(QStringLiteral("quorvel.txt"));
        m_t->copyData(QStringLiteral("varnhold.txt"));
        QWidget owner;
        m_window = everywindow::make(which, m_t->context, &owner);
        QVERIFY(m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));

        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(m_window);
        QVERIFY(root);
        QList<Control> controls;
        collect(root, QString(), controls);
        const bool mainWindow = which == "Form1" || which == "Form4";
        QVERIFY(controls.size() >= (mainWindow ? 15 : 1));

        QSet<QString> seen;
        for (const Control& control : controls) {
            const QString where = QStringLiteral("%1 (role %2, name \"%3\", in \"%4\")")
                                      .arg(control.object)
                                      .arg(int(control.role))
                                      .arg(control.name, control.frame);
            if (qEnvironmentVariableIsSet("KESTRAVA_LIST_CONTROLS"))
                qInfo().noquote() << where;
            QVERIFY2(!control.name.isEmpty(), qPrintable(where));
            QVERIFY2(control.value.isEmpty() || control.name.compare(control.value, Qt::CaseInsensitive) != 0,
                     qPrintable(QStringLiteral("named by the text it holds: ") + where));
            if (control.role == QAccessible::Grouping) {
                QVERIFY2(control.name == control.caption, qPrintable(where));
                continue;
            }
            // A button captioned like its frame ("Find" in the Find frame) is named by its own caption.
            QVERIFY2(control.name.compare(withoutAccessKey(control.frame), Qt::CaseInsensitive) != 0 ||
                         control.name == control.caption,
                     qPrintable(where));
            const QString key = QString::number(int(control.role)) + u':' + control.name.toLower();
            QVERIFY2(!seen.contains(key), qPrintable(QStringLiteral("another control has the name of ") + where));
            seen.insert(key);
        }
    }

    // A label that shows a value is read by the value it shows, after a search and after a
    // Calculate: its accessible name holds its text, and what the value is stands in its
    // accessible description, which never is the value itself.
    void valueLabelsAreReadByTheirValues()
    {
        m_t->copyData(QStringLiteral("cty.dat"));
        m_t->write(QStringLiteral("Varnhold.ini"), ";VARNHOLD, locator map settings of Kestrava version 1.0.2\r\n"
                                                   "[Default home]\r\nJO20\r\n[Default Target]\r\n\r\n");
        QList<QPair<QString, const QWidget*>> values; // what it is, the label
        const auto readsItsValue = [](const QWidget* label, const QString& shown) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(label));
            const QString name = node->text(QAccessible::Name);
            const QString description = node->text(QAccessible::Description);
            return !shown.trimmed().isEmpty() && name.contains(shown) && !description.isEmpty() &&
                   !description.contains(shown);
        };

        auto* finder = new PrefixFinderWindow(m_t->context);
        m_window = finder;
        finder->show();
        QVERIFY(QTest::qWaitForWindowExposed(finder));
        finder->controls().prefixBox->setText(QStringLiteral("DL1ABC"));
        finder->findFromUser();
        const QLabel* entityLine = finder->controls().entityLine;
        QVERIFY2(entityLine->text().startsWith(QLatin1String("DL1ABC: Fed. Rep. of Germany")),
                 qPrintable(entityLine->text()));
        // The line shows what fits; a screen reader hears the whole line, every part shown among it.
        for (const QString& part : entityLine->text().split(QStringLiteral(" \u00b7 ")))
            QVERIFY2(readsItsValue(entityLine, part),
                     qPrintable(part + QStringLiteral(" / ") + entityLine->accessibleName()));
        QVERIFY(entityLine->accessibleName().contains(QLatin1String("362 km from JO20")));
        // The found count is the caption of the output frame, which names it.
        QGroupBox* output = finder->controls().outputFrame;
        QVERIFY2(output->title().contains(QRegularExpression(QStringLiteral("\\d"))), qPrintable(output->title()));
        QCOMPARE(QAccessible::queryAccessibleInterface(output)->text(QAccessible::Name), output->title());
        delete m_window.data();

        auto* map = new MapWindow(m_t->context);
        m_window = map;
        map->show();
        QVERIFY(QTest::qWaitForWindowExposed(map));
        map->activate();
        map->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31PR"));
        const int border = map->ui().surface->frameWidth();
        QTest::mouseMove(map->ui().surface, QPoint(border + 397, border + 100));
        QTRY_VERIFY(map->ui().pointerLocator->text().startsWith(QLatin1String("JN05")));
        for (const QLabel* label :
             {map->ui().resultKilometres, map->ui().resultMiles, map->ui().resultAzimuth, map->ui().resultLongitude,
              map->ui().resultLatitude, map->ui().pointerLongitude, map->ui().pointerLatitude, map->ui().pointerLocator,
              map->ui().pointerDistance, map->ui().pointerMiles, map->ui().headingText, map->ui().longPathText})
            QVERIFY2(
                readsItsValue(label, label->text()),
                qPrintable(label->objectName() + QStringLiteral(": ") + label->text() + QStringLiteral(" / ") +
                           QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))->text(QAccessible::Name)));
        delete m_window.data();

        QWidget owner;
        auto* converter = new LocatorConverter(m_t->context, &owner);
        m_window = converter;
        converter->show();
        converter->controls().locatorBox->setText(QStringLiteral("FN31PR"));
        converter->controls().toDecimalButton->click();
        converter->controls().longitudeBox->setText(QStringLiteral("4.041"));
        converter->controls().latitudeBox->setText(QStringLiteral("50.93"));
        converter->controls().toLocatorButton->click();
        QCOMPARE(converter->controls().longitudeResult->text(), QStringLiteral("72.70834W"));
        for (const QLabel* label : {converter->controls().longitudeResult, converter->controls().latitudeResult,
                                    converter->controls().locatorResult})
            QVERIFY2(readsItsValue(label, label->text()), qPrintable(label->objectName() + u' ' + label->text()));
        QVERIFY(converter->controls().locatorResult->text() != QLatin1String("none"));
        delete m_window.data();
    }

    // The program's own icon on both windows, in every size of the icon theme.
    void bothWindowsShowTheProgramIcon()
    {
        QApplication::setWindowIcon(applicationIcon());
        QList<QSize> sizes = applicationIcon().availableSizes();
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        QVERIFY(!applicationIcon().pixmap(16, 16).isNull());

        for (const QString which : {"Form1", "Form4"}) {
            delete m_window.data();
            m_window = everywindow::make(which, m_t->context, nullptr);
            QCOMPARE(m_window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        }
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
