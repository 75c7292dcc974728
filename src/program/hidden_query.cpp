#include "program/hidden_query.h"

#include "common/desktop_services.h"
#include "common/program_folder.h"
#include "common/prompts.h"
#include "program/program_setup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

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

int runHiddenQuery(int argc, char* argv[], const QStringList& arguments,
                   const std::function<std::unique_ptr<ClipboardHandOff>()>& makeHandOff)
{
    if (!screenExpected())
        return runHiddenQueryWithoutScreen(argc, argv, arguments);
    Application application(argc, argv);
    const ProgramFolder folder = ProgramFolder::forExecutable(QCoreApplication::applicationDirPath());
    finishCountryUpdate(folder, executableName());

    ScreenPrompts prompts(application);
    const hiddenquery::Answer answer = hiddenquery::search(arguments, folder, prompts);
    // The clipboard of a screen is reached through the platform.
    application.need(Application::Kind::Gui);
    return hiddenquery::status(answer, makeHandOff()->handOff(answer.text));
}
