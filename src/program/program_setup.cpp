/*
 * Brings the program through the toolkit's start, then supplies its icons, printer and PDF dialog.
 * Before the application object is made, a query without a display gets a platform, and a message
 * handler is installed that shares one static ApplicationStart with the begin and end calls. A
 * fatal message in that time leads to an offscreen restart or to an error line and exit; otherwise
 * the end call puts the earlier handler back and replays what was held. setUpApplication needs the
 * finished object, since it makes pixmaps.
 */
#include "program/program_setup.h"

#include "app/command_line.h"
#include "app/program_options.h"
#include "app/program_version.h"
#include "common/fonts.h"
#include "common/picture_file.h"
#include "prefix/search_methods.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

void setUpApplication()
{
    nameApplication();
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersionText));
    // The desktop entry's name, so the desktop finds the menu entry and icon of our windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrava.Kestrava"));
    installFontSubstitutes();
    QApplication::setWindowIcon(smallApplicationIcon());
}

void chooseHeadlessPlatform(int argc, char* argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // One non-empty variable is enough to leave the choice to the toolkit; a variable set to an
    // empty text counts as absent.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return;
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (isHiddenQuery(arguments))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#else
    (void)argc;
    (void)argv;
#endif
}

namespace {

// What the start of the application object needs to know when the platform fails.
struct ApplicationStart {
    std::vector<std::string> arguments; // the command line as given, before the toolkit took its own
    bool hiddenQuery = false;
    QList<std::pair<QtMsgType, QString>> held;
    QtMessageHandler previous = nullptr;
};

// A message handler gets no argument for state of its own, so it reaches the data through this
// pointer. Null until beginApplicationStart has run.
ApplicationStart* start = nullptr;

bool isPlatformOption(const char* argument)
{
    return std::strcmp(argument, "-platform") == 0 || std::strcmp(argument, "--platform") == 0;
}

// The hidden query once more, on the offscreen platform (a platform asked for on the command
// line is left out). Returns only when it could not be started.
void restartOffscreen()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The new program inherits this value, by which holdStartMessage knows not to restart again;
    // without it a failing start would loop.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char*> arguments;
    for (std::size_t i = 0; i < start->arguments.size(); ++i) {
        // The option would override the variable, so it is dropped with its value: "kestrava
        // -platform xcb DL/H1" becomes "kestrava DL/H1". Index 0, the program's name, is not
        // tested.
        if (i > 0 && isPlatformOption(start->arguments[i].c_str())) {
            ++i;
            continue;
        }
        arguments.push_back(start->arguments[i].data());
    }
    // execv finds the end of the list by this null.
    arguments.push_back(nullptr);
    ::execv("/proc/self/exe", arguments.data());
#endif
}

// Whether the session is a Wayland one whose display the toolkit cannot reach for want of its
// Wayland platform plugin (Debian's qt6-wayland): none in any of the toolkit's plugin folders.
bool waylandPluginMissing()
{
    const bool waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                                qgetenv("XDG_SESSION_TYPE") == "wayland" ||
                                qgetenv("QT_QPA_PLATFORM").startsWith("wayland");
    if (!waylandSession)
        return false;
    const QStringList folders = QCoreApplication::libraryPaths();
    // A plugin folder without a "platforms" subfolder gives an empty list and so counts as having
    // no plugin.
    return std::none_of(folders.cbegin(), folders.cend(), [](const QString& folder) {
        return !QDir(folder + QStringLiteral("/platforms"))
                    .entryList({QStringLiteral("*qwayland*")}, QDir::Files)
                    .isEmpty();
    });
}

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    (void)context;
    // Held messages are not printed if the start fails, so the error line stands alone.
    if (type != QtFatalMsg) {
        start->held.append({type, message});
        return;
    }
    // The toolkit found no platform it could start and is about to abort.
    if (start->hiddenQuery && qgetenv("QT_QPA_PLATFORM") != "offscreen")
        restartOffscreen();
    // A copy that must outlive `slash`, which points into it: "/usr/bin/kestrava" is shown as
    // "kestrava".
    const std::string program = start->arguments.empty() ? "kestrava" : start->arguments.front();
    const char* slash = std::strrchr(program.c_str(), '/');
    if (waylandPluginMissing()) {
        std::fprintf(stderr,
                     "%s: cannot open a window: the toolkit's Wayland platform plugin is missing (install the "
                     "package qt6-wayland) and no X display can be reached (DISPLAY=\"%s\", WAYLAND_DISPLAY=\"%s\")\n",
                     slash ? slash + 1 : program.c_str(), qgetenv("DISPLAY").constData(),
                     qgetenv("WAYLAND_DISPLAY").constData());
        // _Exit runs no destructors or exit handlers, which suits an application object still half
        // made, but it may leave streams unflushed. Returning instead would let the toolkit abort.
        std::fflush(stderr);
        std::_Exit(NoDisplayExitStatus);
    }
    std::fprintf(
        stderr, "%s: cannot open a window: no display can be reached (DISPLAY=\"%s\", WAYLAND_DISPLAY=\"%s\")\n",
        slash ? slash + 1 : program.c_str(), qgetenv("DISPLAY").constData(), qgetenv("WAYLAND_DISPLAY").constData());
    std::fflush(stderr);
    std::_Exit(NoDisplayExitStatus);
}

} // namespace

void beginApplicationStart(int argc, char* argv[])
{
    static ApplicationStart state;
    start = &state;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        state.arguments.emplace_back(argv[i]);
        if (i == 0)
            continue;
        // The option and its value are kept for a restart but hidden from the query test: of
        // "-platform xcb DL/H1" only "DL/H1" is tested. A missing value at the end is tolerated.
        if (isPlatformOption(argv[i])) {
            ++i;
            if (i < argc)
                state.arguments.emplace_back(argv[i]);
            continue;
        }
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    state.hiddenQuery = isHiddenQuery(arguments);
    // Installed last, because the handler uses `start` and its fields unchecked from the first
    // message on.
    state.previous = qInstallMessageHandler(holdStartMessage);
}

void endApplicationStart()
{
    if (!start)
        return;
    // Goes before the replay; otherwise each message would land in `held` again while the loop
    // walks it. A null `previous` brings back the toolkit's default handler.
    qInstallMessageHandler(start->previous);
    const QMessageLogContext context;
    for (const auto& [type, message] : std::as_const(start->held))
        qt_message_output(type, context, message);
    // Emptied so that a second call shows nothing twice.
    start->held.clear();
}

bool screenCanShowMessages()
{
    // Asks the running platform, so one chosen with -platform counts too, which the environment
    // would not show.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

namespace {
QIcon applicationIconOf(std::initializer_list<int> sizes)
{
    QIcon icon;
    // arg replaces both places of %1, so 16 reads from ":/icons/16x16/apps/".
    for (int size : sizes)
        icon.addPixmap(QPixmap::fromImage(
            picturefile::readBuiltInPng(QStringLiteral(":/icons/%1x%1/apps/org.kestrava.Kestrava.png").arg(size))));
    return icon;
}
} // namespace

QIcon applicationIcon() { return applicationIconOf({16, 22, 24, 32, 48, 64, 128, 256}); }

QIcon smallApplicationIcon() { return applicationIconOf({16, 22, 24, 32, 48, 64}); }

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
    // The system may name no documents folder, or one that does not exist; the home folder then
    // stands in.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    auto* dialog = new QFileDialog(owner, QStringLiteral("Print to PDF file"), QDir(folder).filePath(suggested),
                                   QStringLiteral("PDF files (*.pdf)"));
    // The dialog outlives this function and frees itself on closing; as a child of `owner` it also
    // goes when the owner does.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed as "map" comes back as "map.pdf".
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->setWindowModality(Qt::WindowModal);
    // `chosen` moves into the connection and runs after this function has returned, so whatever it
    // refers to must still be alive then.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer = std::move(chosen)](const QString& path) {
        if (!path.isEmpty())
            answer(path);
    });
    dialog->open();
}
