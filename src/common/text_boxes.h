#pragma once

class QLineEdit;

// Upper-cases the whole text of a box as the user types, keeping the selection and the caret
// where they were (Ctrl+A and Shift+arrows still select what the user chose).
void upperCaseKeepingSelection(QLineEdit* edit);
