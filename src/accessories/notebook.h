#pragma once

#include "common/text_file.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QPlainTextEdit;

// Note-It: the user's free-text notebook, kept in noteit.txt in the program folder.
class NoteIt : public QDialog {
    Q_OBJECT
public:
    explicit NoteIt(AppContext& context, QWidget* parent = nullptr);
    ~NoteIt() override;

    // Writes the notes back (closing the window does it; a second call writes nothing).
    void Unload();
    void done(int result) override;

    QLabel* Label1 = nullptr; // the banner
    QPlainTextEdit* Text1 = nullptr;

private:
    void Load();

    AppContext& m_context;
    textfile::Encoding m_encoding = textfile::Encoding::Utf8;
    bool m_unloaded = false;
};
