#pragma once

#include <QDialog>

struct AppContext;
class QLabel;
class QPlainTextEdit;

// Manual viewer: shows the manual of the tool it was opened from, read-only.
class Help : public QDialog {
    Q_OBJECT
public:
    explicit Help(AppContext& context, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr; // the banner
    QPlainTextEdit* Text1 = nullptr;

private:
    void Load();

    AppContext& m_context;
};
