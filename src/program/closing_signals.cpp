#include "program/closing_signals.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace closingsignals {

namespace {

// The self-pipe: the handler writes a byte, the event loop reads it.
std::array<int, 2> pipeEnds{-1, -1};

void noteSignal(int /*signal*/)
{
    const int saved = errno;
    const char byte = 1;
    if (::write(pipeEnds[1], &byte, 1) < 0) {
        // the pipe is full: a closing is noted already
    }
    errno = saved;
}

bool anyWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); });
}

// How many windows are being opened at the moment (Hold).
int opening = 0;

void closeShownWindows()
{
    // A signal that comes while the first window is still being made closes it once it is shown;
    // one that comes while a window is being opened (its making lets events through), once it is
    // open, with the others. A message box the opening shows (and waits for) is closed at once, as
    // before: the program does not wait for an answer while it is asked to end.
    if ((opening > 0 && !QApplication::activeModalWidget()) || !anyWindowShown()) {
        QTimer::singleShot(20, QCoreApplication::instance(), closeShownWindows);
        return;
    }
    // The companion windows first (Note-It among them): each saves before its owner's closing
    // takes it along, and one that stays open (its save failed) keeps the program open.
    QList<QPointer<QWidget>> companions;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->parentWidget())
            companions << window;
    for (const QPointer<QWidget>& window : std::as_const(companions))
        if (window && window->isVisible() && !window->close())
            return;
    QApplication::closeAllWindows();
}

void closeWindows(const std::function<void()>& closing)
{
    std::array<char, 64> bytes{};
    while (::read(pipeEnds[0], bytes.data(), bytes.size()) > 0) {
    }
    if (closing)
        closing();
    closeShownWindows();
}

} // namespace

Hold::Hold() { ++opening; }

Hold::~Hold() { --opening; }

void catchSignals()
{
    if (pipeEnds[0] >= 0 || ::pipe(pipeEnds.data()) != 0)
        return;
    for (int end : pipeEnds) {
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

void watch(std::function<void()> closing)
{
    if (pipeEnds[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [closing = std::move(closing)] { closeWindows(closing); });
}

} // namespace closingsignals
