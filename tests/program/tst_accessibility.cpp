// A screen reader reads every control of every window and dialog by a name of its own: not
// empty, not the caption of the frame around it, not the text the box holds, and not shared with
// another control of the same kind in the window. Walks the windows' accessibility trees as an
// assistive tool does (KESTRAVA_LIST_CONTROLS=1 lists what it finds).
#include "every_window.h"
#include "program/program_setup.h"
#include "test_context.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>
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
