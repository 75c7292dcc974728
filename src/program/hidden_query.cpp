#include "program/hidden_query.h"

#include "app/command_line.h"
#include "common/desktop_services.h"
#include "common/program_folder.h"
#include "common/prompts.h"
#include "prefix/country_database.h"
#include "prefix/country_update.h"
#include "prefix/cty_data.h"
#include "prefix/prefix_finder_window.h"
#include "prefix/search_engine.h"
#include "prefix/search_methods.h"
#include "program/program_setup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace {

// Whether the toolkit would start on a platform with a screen: one asked for in QT_QPA_PLATFORM
// other than offscreen and minimal, or else a display in the environment. Without one the
// program runs offscreen, where no message box can be answered and no clipboard outlives it.
bool screenExpected()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) {
        const QByteArray name = platform.left(platform.indexOf(':'));
        return name != "offscreen" && name != "minimal";
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// The application object of the moment: the plain one for the search, replaced by a graphical
// one when the screen is needed. Where the platform cannot be started the query starts again
// offscreen (see beginApplicationStart).
class Application {
public:
    enum class Kind { Core, Gui, Widgets };

    Application(int& argc, char** argv) : m_argc(argc), m_argv(argv)
    {
        m_object = std::make_unique<QCoreApplication>(m_argc, m_argv);
        nameApplication();
    }
    void need(Kind kind)
    {
        if (kind <= m_kind)
            return;
        m_object.reset();
        beginApplicationStart(m_argc, m_argv);
        if (kind == Kind::Widgets)
            m_object = std::make_unique<QApplication>(m_argc, m_argv);
        else
            m_object = std::make_unique<QGuiApplication>(m_argc, m_argv);
        endApplicationStart();
        m_kind = kind;
        if (kind == Kind::Widgets)
            setUpApplication();
        else
            nameApplication();
    }

private:
    int& m_argc;
    char** m_argv;
    Kind m_kind = Kind::Core;
    std::unique_ptr<QCoreApplication> m_object;
};

// Message boxes made when the first one is shown, with the widget application they need.
class ScreenPrompts : public Prompts {
public:
    explicit ScreenPrompts(Application& application) : m_application(application) {}
    Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons) override
    {
        m_application.need(Application::Kind::Widgets);
        // The platform may have failed after all and the query gone on offscreen elsewhere; here
        // the widget application stands.
        if (!screenCanShowMessages())
            return m_standardError.show(parent, text, title, icon, buttons);
        return m_boxes.show(parent, text, title, icon, buttons);
    }

private:
    Application& m_application;
    MessageBoxPrompts m_boxes;
    StandardErrorPrompts m_standardError;
};

} // namespace

bool runsWithoutWindow(const QStringList& arguments)
{
    return isHiddenQuery(arguments) && std::none_of(arguments.cbegin(), arguments.cend(),
                                                    [](const QString& argument) { return argument.startsWith(u'-'); });
}

int runHiddenQuery(int argc, char* argv[], const QStringList& arguments,
                   const std::function<std::unique_ptr<ClipboardHandOff>()>& makeHandOff)
{
    Application application(argc, argv);
    const QString exeName = executableName();
    const ProgramFolder folder = ProgramFolder::forExecutable(QCoreApplication::applicationDirPath());
    const QString problem =
        countryupdate::finishInterruptedUpdate(folder.file(QString::fromLatin1(quorvel::DatabaseFileName)),
                                               folder.file(QString::fromLatin1(cty::CtyFileName)));
    if (!problem.isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(exeName), qPrintable(problem));

    const bool screen = screenExpected();
    ScreenPrompts screenPrompts(application);
    StandardErrorPrompts standardError;
    Prompts& prompts = screen ? static_cast<Prompts&>(screenPrompts) : standardError;

    // The finder's start state: the prefix field, Exact or the switch's method, Auto ticked, the
    // key in the prefix box.
    const quorvel::StartupQuery query =
        quorvel::parseStartupArgument(decideStartup(argumentText(arguments), 0).startupArgument);
    quorvel::SearchEngine engine;
    engine.setStartupSwitch(query.switchText);
    quorvel::FindRequest request;
    request.field = quorvel::Field::Prefix;
    request.method = query.method.value_or(quorvel::Method::Exact);
    request.autoSearch = true;
    request.boxes.prefix = query.key;
    request.databasePath = folder.file(QString::fromLatin1(quorvel::DatabaseFileName));
    const quorvel::FindResult result = engine.search(request, query.key);
    for (const quorvel::SearchMessage& message : result.messages) {
        if (message.warning)
            prompts.warning(nullptr, message.text, message.title);
        else
            prompts.information(nullptr, message.text, message.title);
    }

    const QString answer = result.found ? result.output : query.switchText + QStringLiteral(" not found!");
    // The clipboard of a screen is reached through the platform; offscreen it would die with
    // this process, so the answer goes to standard output alone.
    bool written = false;
    if (screen) {
        application.need(Application::Kind::Gui);
        written = makeHandOff()->handOff(answer);
    } else {
        written = writeStandardOutput(answer);
    }
    int status = result.found ? PrefixFinderWindow::HiddenFound : PrefixFinderWindow::HiddenNotFound;
    if (result.error != 0 || !written)
        status = PrefixFinderWindow::HiddenFailed;
    return status;
}
