#pragma once

#include <QDialog>

struct AppContext;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Add-prefix dialog: appends one prefix at a time to the country database, offers help, and
// opens the whole database in the external editor for other changes.
class Form2 : public QDialog {
    Q_OBJECT
public:
    explicit Form2(AppContext& context, QWidget* parent = nullptr);

    // Checks the boxes, asks, and appends the record (click of Command1).
    void AddPrefix();
    // Edit (Command4): the prefix finder's external editor.
    void Command4_Click();
    // Help (Command3).
    void Command3_Click();

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;  // prefix
    QLineEdit* Text2 = nullptr;  // country
    QLineEdit* Text3 = nullptr;  // DXCC
    QComboBox* Combo2 = nullptr; // CQ zone
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* Picture1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();

    AppContext& m_context;
    // The editor used when the dialog is not opened from a prefix finder window.
    QString m_editorPath;
};
