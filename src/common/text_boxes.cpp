#include "common/text_boxes.h"

#include <QLineEdit>

void upperCaseKeepingSelection(QLineEdit* edit)
{
    const QString text = edit->text();
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    const int caret = edit->cursorPosition();
    const int start = edit->selectionStart();
    const int length = int(edit->selectedText().size());
    edit->setText(upper);
    if (start < 0 || length == 0) {
        edit->setCursorPosition(caret);
        return;
    }
    // The caret stays at the end of the selection where it was (Shift+Left leaves it at the start).
    if (caret == start)
        edit->setSelection(start + length, -length);
    else
        edit->setSelection(start, length);
}
