#pragma once

#include "accessories/accessories_logic.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QPlainTextEdit;
class QTimer;

// The notebook's controls. Each comment gives the control's objectName.
struct NotebookControls {
    QLabel* banner = nullptr;        // Label1
    QPlainTextEdit* notes = nullptr; // Text1
};

// Note-It: the user's free-text notebook, kept in noteit.txt in the program folder. A file larger
// than accessories::MaxTextBytes opens read-only, showing its start, and is never rewritten.
// What is typed is written a moment after typing pauses, and again when the window closes; when
// that last write fails, the window stays open with the reason, so the text can be copied away.
class Notebook : public QDialog {
    Q_OBJECT
public:
    explicit Notebook(AppContext& context, QWidget* parent = nullptr);
    ~Notebook() override;

    // Writes the notes back (closing the window does it; a second call writes nothing).
    void saveNotes();
    // Closes the window once the notes are written; when they cannot be, says why and stays open.
    void done(int result) override;

    // How long typing has to pause before the notes are written.
    static constexpr int AutosaveDelayMs = 1000;

    // The controls (each with its fixed objectName), for tests.
    const NotebookControls& controls() const { return m_ui; }

private:
    void loadNotes();
    // Writes the notes aside and then over the file; 0, or the system's error number.
    int writeNotes();
    void autosave();

    AppContext& m_context;
    NotebookControls m_ui;
    accessories::NotebookFile m_loaded; // as read, so untouched notes are written back byte for byte
    bool m_unloaded = false;
    bool m_readOnly = false; // the file is larger than Note-It edits: shown, never written
    QTimer* m_autosave = nullptr;
    QString m_written; // the text last written, so an unchanged one is not written again while typing pauses
};
