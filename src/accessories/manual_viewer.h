#pragma once

#include <QDialog>

struct AppContext;
class QLabel;
class QPlainTextEdit;

// The manual viewer's controls. Each comment gives the control's objectName.
struct ManualViewerControls {
    QLabel* banner = nullptr;             // Label1
    QPlainTextEdit* manualText = nullptr; // Text1
};

// Manual viewer: shows the manual of the tool it was opened from, read-only.
class ManualViewer : public QDialog {
    Q_OBJECT
public:
    explicit ManualViewer(AppContext& context, QWidget* parent = nullptr);

    // The controls (each with its fixed objectName), for tests.
    const ManualViewerControls& controls() const { return m_ui; }

private:
    void loadManual();

    AppContext& m_context;
    ManualViewerControls m_ui;
};
