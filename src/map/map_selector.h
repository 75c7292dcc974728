#pragma once

#include <QDialog>

struct AppContext;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// Map selector: lists the pictures of the Maps folder with a preview; OK makes the chosen one the
// current user map (values.CurrentMap).
class Form5 : public QDialog {
    Q_OBJECT
public:
    explicit Form5(AppContext& context, QWidget* parent = nullptr);

    // The picture selected in the list shows in the preview, stretched to its box.
    void File1_Click();
    // Double-click in the list: the same as OK.
    void File1_DblClick();
    // OK: the selected picture becomes the current map and the dialog closes; with nothing selected
    // nothing happens.
    void Command1_Click();
    // Cancel: closes the dialog, the current map stays.
    void Command2_Click();
    // "Download Maps...": opens the program's web page, the dialog stays open.
    void Command3_Click();

    // The folder listed (the program's Maps folder).
    QString mapsFolder() const;

    QGroupBox* Frame1 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

private:
    void buildLayout();
    void Load();

    AppContext& m_context;
};
