// Start-up: the time from starting the program to its first window being mapped on a real X server
// with a window manager (Xvfb and openbox, started here on a free display), beside a bare Qt window
// with the same size, started the same way, in turn, in the same run. Both main windows are measured:
// the prefix finder (the usual start) and the locator map (chosen as the start-up window in the
// settings). The bare window is startup_bare_window, a program of its own that links Qt Widgets
// alone, in two forms: with as many widgets of the same kinds as the window's (labels, buttons, combo
// boxes, text boxes...) laid out by a grid layout, which is the floor the goal is measured against;
// and, as before, with as many plain labels and buttons at fixed places, which measures no text
// before it is shown. Prints the medians and the ratios at the end.
//
//   startup_bench [--runs N]     the benchmark (N runs of each of the six, default 15)
//   startup_bench --count        the widget counts, sizes and kinds of the two main windows, offscreen
#include "app/app_context.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// ---- the widget counts ------------------------------------------------------------------------------

struct WindowShape {
    int widgets = 0;
    int width = 0;
    int height = 0;
    std::vector<std::string> kinds; // the bare window's arguments: kind=count
};

// The kind the bare window makes in place of a widget; empty for the parts that a widget makes of
// its own (a combo box's list and text box, a scrolled box's scroll bars and viewport), which the
// bare window's widget of the same kind makes too.
std::string kindOf(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QPlainTextEdit*>(up) ||
            qobject_cast<const QTextEdit*>(up))
            return {};
    if (qobject_cast<const QScrollBar*>(&widget) || qobject_cast<const QAbstractScrollArea*>(widget.parentWidget()))
        return {};
    const std::pair<const char*, const char*> kinds[] = {
        {"QComboBox", "combo"}, {"QCheckBox", "check"}, {"QRadioButton", "radio"}, {"QPushButton", "button"},
        {"QLabel", "label"},    {"QGroupBox", "group"}, {"QLineEdit", "line"},     {"QPlainTextEdit", "text"},
        {"QTextEdit", "text"},  {"QMenu", "menu"},      {"QStatusBar", "status"},  {"QScrollArea", "scroll"},
    };
    for (const auto& [className, kind] : kinds)
        if (widget.inherits(className))
            return kind;
    return "plain";
}

WindowShape shapeOf(const QWidget& window)
{
    const QList<QWidget*> children = window.findChildren<QWidget*>();
    std::map<std::string, int> counts;
    for (const QWidget* child : children) {
        const std::string kind = kindOf(*child, window);
        if (!kind.empty())
            ++counts[kind];
    }
    WindowShape shape{int(children.size()) + 1, window.width(), window.height(), {}};
    for (const auto& [kind, count] : counts)
        shape.kinds.push_back(kind + "=" + std::to_string(count));
    return shape;
}

int printCounts(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    MemorySettingsStore store;
    RecordingPrompts prompts;
    RecordingShell shell;
    AppContext context;
    context.folder = ProgramFolder(folder.path());
    context.store = &store;
    context.prompts = &prompts;
    context.shell = &shell;
    const PrefixFinderWindow finder(context);
    const MapWindow map(context);
    for (const WindowShape& shape : {shapeOf(finder), shapeOf(map)}) {
        std::printf("%d %d %d", shape.widgets, shape.width, shape.height);
        for (const std::string& kind : shape.kinds)
            std::printf(" %s", kind.c_str());
        std::printf("\n");
    }
    return 0;
}

// ---- processes --------------------------------------------------------------------------------------

pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment, int outputFd = -1)
{
    std::vector<char*> args;
    for (const std::string& a : command)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const std::string& e : environment) {
        const std::string name = e.substr(0, e.find('=') + 1);
        env.erase(std::remove_if(env.begin(), env.end(), [&](const std::string& x) { return x.rfind(name, 0) == 0; }),
                  env.end());
        env.push_back(e);
    }
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int devnull = ::open("/dev/null", O_RDWR);
    posix_spawn_file_actions_adddup2(&actions, devnull, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputFd >= 0 ? outputFd : devnull, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, devnull, STDERR_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(devnull);
    if (failed != 0) {
        std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", args[0], std::strerror(failed));
        std::exit(1);
    }
    return pid;
}

// Waits for a child to end, at most `seconds`; kills it after that.
void reap(pid_t pid, double seconds)
{
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return;
        }
        ::usleep(2000);
    }
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    return text;
}

// ---- the X server and the window manager ------------------------------------------------------------

struct Display {
    pid_t server = -1;
    pid_t manager = -1;
    std::string name;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;

    ~Display()
    {
        if (connection)
            xcb_disconnect(connection);
        for (pid_t pid : {manager, server})
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                reap(pid, 5);
            }
    }
};

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

bool windowManagerRunning(Display& d)
{
    static const xcb_atom_t check = atom(d.connection, "_NET_SUPPORTING_WM_CHECK");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        d.connection, xcb_get_property(d.connection, 0, d.root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool running = reply && xcb_get_property_value_length(reply) > 0;
    std::free(reply);
    return running;
}

void startDisplay(Display& d)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        std::exit(1);
    // Xvfb picks a free display number and writes it to the descriptor it is given.
    d.server = spawn(
        {"/usr/bin/Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1920x1200x24", "-nolisten", "tcp"},
        {});
    ::close(pipeFds[1]);
    std::string number = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    number.erase(std::remove(number.begin(), number.end(), '\n'), number.end());
    if (number.empty()) {
        std::fprintf(stderr, "startup_bench: Xvfb did not start\n");
        std::exit(1);
    }
    d.name = ":" + number;
    d.connection = xcb_connect(d.name.c_str(), nullptr);
    if (xcb_connection_has_error(d.connection)) {
        std::fprintf(stderr, "startup_bench: cannot reach %s\n", d.name.c_str());
        std::exit(1);
    }
    d.root = xcb_setup_roots_iterator(xcb_get_setup(d.connection)).data->root;
    d.manager = spawn({"/usr/bin/openbox", "--sm-disable"}, {"DISPLAY=" + d.name});
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!windowManagerRunning(d)) {
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "startup_bench: openbox did not start\n");
            std::exit(1);
        }
        ::usleep(20000);
    }
    // From now on every window mapped at the top (a window manager's frame) is reported.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(d.connection, d.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(d.connection);
    ::usleep(200000);
    while (xcb_generic_event_t* event = xcb_poll_for_event(d.connection))
        std::free(event);
}

// Starts a command and returns the milliseconds until a top-level window is mapped; the command is
// then ended.
double timeToMapped(Display& d, const std::vector<std::string>& command, const std::vector<std::string>& environment)
{
    const auto start = Clock::now();
    const pid_t pid = spawn(command, environment);
    double milliseconds = -1;
    const int fd = xcb_get_file_descriptor(d.connection);
    const auto deadline = start + std::chrono::seconds(15);
    while (milliseconds < 0 && Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(d.connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && milliseconds < 0) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect)
                    milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
            std::free(event);
        }
        if (milliseconds >= 0)
            break;
        pollfd wait{fd, POLLIN, 0};
        ::poll(&wait, 1, 100);
    }
    ::kill(pid, SIGTERM);
    reap(pid, 10);
    // What the window manager does once the window has gone is not part of the next run.
    ::usleep(50000);
    while (xcb_generic_event_t* event = xcb_poll_for_event(d.connection))
        std::free(event);
    return milliseconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string selfPath()
{
    std::array<char, 4096> path{};
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), size_t(n)) : std::string();
}

std::vector<WindowShape> windowShapes()
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        std::exit(1);
    const pid_t pid = spawn({selfPath(), "--count"}, {}, pipeFds[1]);
    ::close(pipeFds[1]);
    const std::string text = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    reap(pid, 60);
    std::vector<WindowShape> shapes(2);
    std::istringstream lines(text);
    for (WindowShape& shape : shapes) {
        std::string line;
        std::getline(lines, line);
        std::istringstream fields(line);
        fields >> shape.widgets >> shape.width >> shape.height;
        for (std::string kind; fields >> kind;)
            shape.kinds.push_back(kind);
        if (!fields.eof() || shape.widgets <= 0 || shape.kinds.empty()) {
            std::fprintf(stderr, "startup_bench: cannot count the windows' widgets\n");
            std::exit(1);
        }
    }
    return shapes;
}

int runBenchmark(int runs, const std::string& programPath)
{
    const std::vector<WindowShape> shapes = windowShapes();
    Display display;
    startDisplay(display);

    // Each program starts with a settings folder of its own: the finder's empty, the map's choosing
    // the map as the start-up window. Each run is ended once its window is mapped.
    QTemporaryDir finderHome;
    QTemporaryDir mapHome;
    QFile choice(mapHome.filePath(QStringLiteral("Oskel.ini")));
    if (!choice.open(QIODevice::WriteOnly) || choice.write("[Halvik]\nStartup=1\n") < 0)
        return 1;
    choice.close();
    const std::string program = programPath.empty() ? std::string(KESTRAVA_PROGRAM_DIR "/kestrava") : programPath;
    const std::string self = selfPath();
    const std::string bare = self.substr(0, self.rfind('/') + 1) + "startup_bare_window";
    const std::string bareWithNetwork = bare + "_network";
    const std::vector<std::string> common{"DISPLAY=" + display.name, "QT_QPA_PLATFORM=xcb"};
    auto with = [&common](const std::string& extra) {
        std::vector<std::string> environment = common;
        environment.push_back(extra);
        return environment;
    };

    auto bareOfKinds = [&bare](const WindowShape& shape) {
        std::vector<std::string> command{bare, std::to_string(shape.width), std::to_string(shape.height)};
        command.insert(command.end(), shape.kinds.begin(), shape.kinds.end());
        return command;
    };
    auto bareOfPlainWidgets = [&bare](const WindowShape& shape) {
        return std::vector<std::string>{bare, "--plain", std::to_string(shape.widgets), std::to_string(shape.width),
                                        std::to_string(shape.height)};
    };

    struct Case {
        const char* name;
        std::vector<std::string> command;
        std::vector<std::string> environment;
        std::vector<double> times;
    };
    // For each window: the program, the bare window of its widgets' kinds, the bare window of plain
    // labels and buttons.
    const std::string finderSettings = "XDG_CONFIG_HOME=" + finderHome.path().toStdString();
    const std::string mapSettings = "XDG_CONFIG_HOME=" + mapHome.path().toStdString();
    std::vector<std::string> withNetwork = bareOfKinds(shapes[0]);
    withNetwork.front() = bareWithNetwork;
    std::array<Case, 7> cases{{
        {"prefix finder", {program}, with(finderSettings), {}},
        {"bare window, same kinds", bareOfKinds(shapes[0]), with(finderSettings), {}},
        {"bare window, fixed places", bareOfPlainWidgets(shapes[0]), with(finderSettings), {}},
        {"locator map", {program}, with(mapSettings), {}},
        {"bare window, same kinds", bareOfKinds(shapes[1]), with(mapSettings), {}},
        {"bare window, fixed places", bareOfPlainWidgets(shapes[1]), with(mapSettings), {}},
        {"the same, Qt Network loaded", withNetwork, with(finderSettings), {}},
    }};
    for (Case& c : cases)
        timeToMapped(display, c.command, c.environment); // warm-up
    // In turn, so that a busy spell on the machine slows all alike.
    for (int run = 0; run < runs; ++run)
        for (Case& c : cases) {
            const double ms = timeToMapped(display, c.command, c.environment);
            if (ms < 0) {
                std::fprintf(stderr, "startup_bench: no window of %s was mapped\n", c.name);
                return 1;
            }
            c.times.push_back(ms);
        }

    std::printf("Start-up to the first window mapped (Xvfb, openbox), median of %d runs each:\n", runs);
    for (const Case& c : cases)
        std::printf("  %-26s %7.1f ms  (min %.1f, max %.1f)\n", c.name, median(c.times),
                    *std::min_element(c.times.begin(), c.times.end()),
                    *std::max_element(c.times.begin(), c.times.end()));
    for (std::size_t i : {0u, 3u}) {
        const WindowShape& shape = shapes[i / 3];
        std::string kinds;
        for (const std::string& kind : shape.kinds)
            kinds += (kinds.empty() ? "" : " ") + kind;
        std::printf("ratio: start-up of the %s / a bare window of its widgets' kinds (%s)  %.2fx  (goal <= 1.2)\n",
                    cases[i].name, kinds.c_str(), median(cases[i].times) / median(cases[i + 1].times));
        std::printf("        beside a bare window of %d labels and buttons at fixed places: %.2fx\n", shape.widgets,
                    median(cases[i].times) / median(cases[i + 2].times));
    }
    // The one-program socket could be Qt Network's local socket if loading Qt Network cost a start
    // little: the bare window of the finder's kinds with it loaded, against the same without.
    std::printf("ratio: a bare window with Qt Network loaded / without  %.3fx  (goal for using it <= 1.03)\n",
                median(cases[6].times) / median(cases[1].times));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--count") == 0)
        return printCounts(argc, argv);
    int runs = 15;
    std::string program; // another build of the program to time, e.g. one with a change left out
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--program") == 0)
            program = argv[i + 1];
    }
    QCoreApplication application(argc, argv);
    return runBenchmark(runs, program);
}
