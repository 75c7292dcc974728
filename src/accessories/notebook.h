#pragma once

#include "common/text_file.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QPlainTextEdit;

// The notebook's controls. Each comment gives the control's objectName.
struct NotebookControls {
    QLabel* banner = nullptr;        // Label1
    QPlainTextEdit* notes = nullptr; // Text1
};

// Note-It: the user's free-text notebook, kept in noteit.txt in the program folder.
class Notebook : public QDialog {
    Q_OBJECT
public:
    explicit Notebook(AppContext& context, QWidget* parent = nullptr);
    ~Notebook() override;

    // Writes the notes back (closing the window does it; a second call writes nothing).
    void saveNotes();
    void done(int result) override;

    // The controls (each with its fixed objectName), for tests.
    const NotebookControls& controls() const { return m_ui; }

private:
    void loadNotes();

    AppContext& m_context;
    NotebookControls m_ui;
    textfile::Encoding m_encoding = textfile::Encoding::Utf8;
    bool m_unloaded = false;
};
