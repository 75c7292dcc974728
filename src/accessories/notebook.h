#pragma once

#include "accessories/accessories_logic.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QPlainTextEdit;

// The notebook's controls. Each comment gives the control's objectName.
struct NotebookControls {
    QLabel* banner = nullptr;        // Label1
    QPlainTextEdit* notes = nullptr; // Text1
};

// Note-It: the user's free-text notebook, kept in noteit.txt in the program folder. A file larger
// than accessories::MaxTextBytes opens read-only, showing its start, and is never rewritten.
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
    accessories::NotebookFile m_loaded; // as read, so untouched notes are written back byte for byte
    bool m_unloaded = false;
    bool m_readOnly = false; // the file is larger than Note-It edits: shown, never written
};
