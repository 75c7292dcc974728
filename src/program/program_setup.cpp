#include "program/program_setup.h"

#include "app/command_line.h"
#include "app/program_version.h"
#include "common/fonts.h"
#include "prefix/search_methods.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QStringList>

#include <QIcon>

#include <cstring>

void NameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kestrava"));
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrava"));
}

void SetUpApplication()
{
    NameApplication();
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersionText));
    // The desktop entry's name, so the desktop finds the menu entry and icon of our windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrava.Kestrava"));
    QApplication::setWindowIcon(ApplicationIcon());
    InstallFontSubstitutes();
}

bool IsHiddenQuery(const QStringList& arguments)
{
    const StartupDecision decision = DecideStartup(ArgumentText(arguments), 0);
    return decision.window == FirstWindow::Finder && !decision.startupArgument.isEmpty() &&
           quorvel::ParseStartupArgument(decision.startupArgument).hidden;
}

void ChooseHeadlessPlatform(int argc, char* argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return;
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (IsHiddenQuery(arguments))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#else
    (void)argc;
    (void)argv;
#endif
}

bool ScreenCanShowMessages()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/org.kestrava.Kestrava.png").arg(size), QSize(size, size));
    return icon;
}

std::unique_ptr<QPrinter> makeDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void choosePdfFileInDialog(QWidget* owner, const QString& suggested, std::function<void(const QString&)> chosen)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    auto* dialog = new QFileDialog(owner, QStringLiteral("Print to PDF file"), QDir(folder).filePath(suggested),
                                   QStringLiteral("PDF files (*.pdf)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer = std::move(chosen)](const QString& path) {
        if (!path.isEmpty())
            answer(path);
    });
    dialog->open();
}

QString executableName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }
