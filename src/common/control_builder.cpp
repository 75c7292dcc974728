/*
 * Makes the forms' widgets: the public functions each create one Qt control under the given parent
 * and pass it through placed(), which sets what they all share and returns the same pointer. The
 * parent owns the control and deletes it, so callers use the pointer without freeing it; with a
 * null parent, ownership stays with the caller.
 */
#include "common/control_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace controls {

namespace {
// Being a template, it returns the concrete type, so box() can go on to set a length limit and
// typedList() its list policy without a cast.
template <typename Control> Control* placed(Control* control, const char* name, const QRect& place, const QString& tip)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
    if (!tip.isEmpty())
        control->setToolTip(tip);
    return control;
}
} // namespace

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    return placed(new QLabel(caption, parent), name, place, {});
}

QLineEdit* box(QWidget* parent, const char* name, int maxLength, const QRect& place, const QString& tip)
{
    auto* edit = placed(new QLineEdit(parent), name, place, tip);
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& place, const QString& tip)
{
    return placed(new QPushButton(caption, parent), name, place, tip);
}

QRadioButton* option(QWidget* parent, const char* name, const QString& caption, const QRect& place, const QString& tip)
{
    return placed(new QRadioButton(caption, parent), name, place, tip);
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption, const QRect& place, const QString& tip)
{
    return placed(new QCheckBox(caption, parent), name, place, tip);
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    return placed(new QGroupBox(caption, parent), name, place, {});
}

QComboBox* typedList(QWidget* parent, const char* name, const QRect& place)
{
    auto* combo = placed(new QComboBox(parent), name, place, {});
    combo->setEditable(true);
    // By default an editable combo box inserts its text as a new item when Return is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace controls
