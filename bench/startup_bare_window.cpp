// The floor of the start-up benchmark: a program that links Qt Widgets alone and shows one window of
// W x H pixels with N widgets (the window counted), labels and buttons in turn.
//   startup_bare_window N W H
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 4)
        return 2;
    const int widgets = std::atoi(argv[1]);
    QWidget window;
    window.setFixedSize(std::atoi(argv[2]), std::atoi(argv[3]));
    for (int i = 1; i < widgets; ++i) {
        QWidget* child = nullptr;
        if (i % 2 == 0)
            child = new QPushButton(QStringLiteral("Button %1").arg(i), &window);
        else
            child = new QLabel(QStringLiteral("Label %1").arg(i), &window);
        child->setGeometry((i % 8) * 90, (i / 8) * 24, 86, 22);
    }
    window.show();
    return application.exec();
}
