// The floors of the start-up benchmark: programs that link Qt Widgets alone and show one window of
// W x H pixels.
//
//   startup_bare_window W H KIND=COUNT...   the window's widgets, of the kinds and in the numbers
//                                           given, in a grid layout: each is built with a caption,
//                                           and its size is measured before the window is shown,
//                                           as any window laid out by Qt measures its controls
//   startup_bare_window --plain N W H       N widgets (the window counted), labels and buttons in
//                                           turn, placed at fixed places: no text is measured
//                                           before the window is shown
//
// Built a second time as startup_bare_window_network, which also links Qt Network and makes a
// local server object before its window (as a program whose one-program socket were Qt Network's
// would): the difference between the two is what loading Qt Network costs a start.
//
// The kinds: label, button, check, radio, group, line, combo (editable, with a few items), text (a
// plain text box), menu (a pop-up menu of a few entries), status, scroll and plain (a bare QWidget).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QWidget>

#ifdef KESTRAVA_BARE_WITH_NETWORK
#include <QLocalServer>
#endif

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One widget of a kind, numbered; null for a kind this program does not know.
QWidget* makeWidget(const std::string& kind, int number, QWidget* window)
{
    const QString caption = QStringLiteral("%1 %2").arg(QString::fromStdString(kind)).arg(number);
    if (kind == "label")
        return new QLabel(caption);
    if (kind == "button")
        return new QPushButton(caption);
    if (kind == "check")
        return new QCheckBox(caption);
    if (kind == "radio")
        return new QRadioButton(caption);
    if (kind == "group")
        return new QGroupBox(caption);
    if (kind == "line")
        return new QLineEdit(caption);
    if (kind == "combo") {
        auto* box = new QComboBox;
        box->setEditable(true);
        box->addItems({caption, QStringLiteral("JO62QM"), QStringLiteral("IO91WM")});
        return box;
    }
    if (kind == "text")
        return new QPlainTextEdit(caption);
    if (kind == "menu") {
        auto* menu = new QMenu(window);
        for (int i = 1; i <= 6; ++i)
            menu->addAction(QStringLiteral("%1 entry %2").arg(caption).arg(i));
        return menu;
    }
    if (kind == "status") {
        auto* bar = new QStatusBar;
        bar->showMessage(caption);
        return bar;
    }
    if (kind == "scroll")
        return new QScrollArea;
    if (kind == "plain")
        return new QWidget;
    return nullptr;
}

int plainWindow(int widgets, int width, int height)
{
    QWidget window;
    window.setFixedSize(width, height);
    for (int i = 1; i < widgets; ++i) {
        QWidget* child = nullptr;
        if (i % 2 == 0)
            child = new QPushButton(QStringLiteral("Button %1").arg(i), &window);
        else
            child = new QLabel(QStringLiteral("Label %1").arg(i), &window);
        child->setGeometry((i % 8) * 90, (i / 8) * 24, 86, 22);
    }
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
#ifdef KESTRAVA_BARE_WITH_NETWORK
    const QLocalServer server;
#endif
    if (argc == 5 && std::strcmp(argv[1], "--plain") == 0)
        return plainWindow(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc < 3)
        return 2;

    QWidget window;
    auto* grid = new QGridLayout(&window);
    constexpr int Columns = 8;
    int placed = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string given = argv[i];
        const std::size_t equals = given.find('=');
        if (equals == std::string::npos)
            return 2;
        const std::string kind = given.substr(0, equals);
        const int count = std::atoi(given.c_str() + equals + 1);
        for (int n = 1; n <= count; ++n) {
            QWidget* widget = makeWidget(kind, n, &window);
            if (!widget)
                return 2;
            if (widget->isWindow())
                continue; // the pop-up menu is made, not placed
            grid->addWidget(widget, placed / Columns, placed % Columns);
            ++placed;
        }
    }
    window.setFixedSize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    return QApplication::exec();
}
