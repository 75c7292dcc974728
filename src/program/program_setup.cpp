#include "program/program_setup.h"

#include "app/program_version.h"
#include "common/fonts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

void SetUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Kestrava"));
    QApplication::setOrganizationName(QStringLiteral("Kestrava"));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersionText));
    InstallFontSubstitutes();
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
