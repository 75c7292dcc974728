#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QRect;
class QWidget;

// The controls the forms are made of, each made, named (its objectName) and placed in one call.
// A place is in pixels of the layout: twipsRect() or scaledRect() give it from the form's measures.
// An empty tool tip sets none.
namespace controls {

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRect& place);
QLineEdit* box(QWidget* parent, const char* name, int maxLength, const QRect& place, const QString& tip = {});
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                    const QString& tip = {});
QRadioButton* option(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                     const QString& tip = {});
QCheckBox* check(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                 const QString& tip = {});
QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, const QRect& place);
// An editable list whose typed text stays in the box and is never added to the list.
QComboBox* typedList(QWidget* parent, const char* name, const QRect& place);

} // namespace controls
