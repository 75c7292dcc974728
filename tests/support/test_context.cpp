/*
 * Builds the surroundings of one test: the constructor points the AppContext at members of the
 * same object and sets hooks that note the call or lead output into the temporary folder. The file
 * helpers resolve their names through path(), so they work in that folder too. A failed copy or
 * write ends the run with qFatal().
 */
#include "test_context.h"

#include "common/fonts.h"

#include <QFile>

namespace {
void copyInto(const QString& from, const QString& to)
{
    // QFile::copy() refuses to overwrite, so an earlier file of that name has to go first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        qFatal("cannot copy %s to %s", qPrintable(from), qPrintable(to));
    // The copy inherits the permissions of its source; a read-only source would leave a file that
    // the test cannot change.
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}
} // namespace

TestContext::TestContext()
{
    if (!dir.isValid())
        qFatal("no temporary folder");
    context.folder = ProgramFolder(dir.path());
    context.store = &store;
    context.prompts = &prompts;
    context.shell = &shell;
    context.windows = &windows;
    context.clipboardHandOff = &clipboard;
    windows.setContext(&context);
    context.makePrinter = [this] {
        auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printedPdf());
        return printer;
    };
    context.choosePdfFile = [this](QWidget*, const QString& suggested, std::function<void(const QString&)> chosen) {
        pdfFileRequests << suggested;
        // An empty answer acts as a cancelled dialog: the suggestion is noted, but the callback
        // does not run.
        if (!pdfFileAnswer.isEmpty())
            chosen(pdfFileAnswer);
    };
    context.closeSplash = [this] { ++splashClosed; };
    context.exitNow = [this](int code) { exits << code; };
}

QString TestContext::path(const QString& name) const { return dir.filePath(name); }

void TestContext::copyData(const QString& relative, const QString& as) const
{
    copyInto(QStringLiteral(KESTRAVA_DATA_DIR "/") + relative, path(as.isEmpty() ? relative : as));
}

void TestContext::copyFixture(const QString& relative, const QString& as) const
{
    copyInto(QStringLiteral(KESTRAVA_FIXTURES_DIR "/") + relative, path(as.isEmpty() ? relative : as));
}

void TestContext::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

QByteArray TestContext::read(const QString& name) const
{
    QFile file(path(name));
    // A file that cannot be opened reads as empty, so the caller cannot tell a missing file from
    // an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void setUpTestFonts() { installFontSubstitutes(); }
