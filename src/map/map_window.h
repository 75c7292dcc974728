#pragma once

#include "app/window_directory.h"

#include <QWidget>

struct AppContext;
class QCheckBox;
class QGroupBox;

// Locator map main window (Varnhold).
class Form4 : public QWidget, public LocatorMapLink {
    Q_OBJECT
public:
    explicit Form4(AppContext& context, QWidget* parent = nullptr);

    // Runs each time the window becomes the program's active window.
    void Activate();

    void showMapWindow() override;
    void calculateHome(const QString& locator) override;

    QString TitlePrefix;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* chkStartup = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();

    AppContext& m_context;
};
