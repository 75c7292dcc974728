#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

// Keeps the program's active window and runs a main window's Activate routine when that window
// becomes the program's active window coming from another window of the program: its first
// showing, a switch from the other main window, or the return from one of the program's own
// dialogs. Closing a message box and coming back from another application are no activation.
class ProgramActivation : public QObject {
    Q_OBJECT
public:
    explicit ProgramActivation(QObject* parent = nullptr);

    // A main window has just loaded and shown itself: `routine` (its Activate) runs now, whether or not the
    // window manager grants it the focus, and again at each later activation.
    void addMainWindow(QWidget* window, std::function<void()> routine);
    // One of the program's own dialogs (add-prefix, converter, notebook, manual, About, map
    // selector): coming back from it activates the main window.
    void addDialog(QWidget* window);

    // How many times the main window's Activate routine has run.
    int activations(const QWidget* window) const;

public slots:
    // The window that has the focus within the program changed; null when another application
    // has it.
    void focusWindowChanged(QWindow* window);

private:
    enum class Kind { None, MainWindow, Dialog, Other };
    struct MainWindow {
        QPointer<QWidget> window;
        std::function<void()> activate;
        int count = 0;
    };

    Kind kindOf(const QWidget* window) const;
    MainWindow* mainWindow(const QWidget* window);
    void activate(MainWindow& main);

    QList<MainWindow> m_mains;
    QList<QPointer<QWidget>> m_dialogs;
    // The program's active window: the last window of the program that had the focus, and what it
    // was (a dialog that closed is gone, but coming back from it still counts).
    const QWidget* m_last = nullptr;
    Kind m_lastKind = Kind::None;
};
